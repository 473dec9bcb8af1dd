#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Which settings lay out one salary sheet or pay slip print: the stored ones
// with every item of the month (the standard layout), or the values of the
// settings dialog "自定义工资打印" confirmed for this print.
namespace wages_reports {

// A ticked row of the dialog: one column of the print.
struct PrintColumn {
    QString caption;
    QString field; // "sDept", "fItem3", ...
    QString total; // "Sum(fItem3)"; empty for an employee column
    int width = 55;
    int listIndex = -1; // the row's place in the dialog's list, from 0
    bool operator==(const PrintColumn &) const = default;
};

// What a confirmed dialog hands to the layout of one print.
struct DialogPrintSettings {
    int itemWidth = 55;
    int rowHeight = 23;
    int fontSize = 8;
    QString numberMask = QStringLiteral("0.00");
    int paperIndex = 0;       // 0 A4 (designed), 1 A3, 2 B4
    int orientationIndex = 0; // 0 designed, 1 portrait
    QList<PrintColumn> columns;
    // Pay slips.
    int slipSpacing = 5;
    int itemsPerLine = 16;
    // Salary sheet.
    QString title;
    QString signOffText;
    QString footerText;
    bool customWidths = true;
    bool signatureColumn = true;
    bool operator==(const DialogPrintSettings &) const = default;
};

struct SalaryPrintLayout {
    // The dialog's values, or nothing for the standard layout.
    std::optional<DialogPrintSettings> dialog;
    // How far item columns move right (from the stored width, whatever
    // width the dialog chose).
    int columnOffset = 0;
    bool standard() const { return !dialog.has_value(); }
};

// Shows the dialog and gives its values after OK, nothing after Cancel; the
// dialog is released before it returns.
using AskPrintSettings = std::function<std::optional<DialogPrintSettings>()>;

// "SysSalaryPrint" "1" or missing asks through `ask`; any other value, or a
// cancelled dialog, gives the standard layout.
SalaryPrintLayout choosePrintLayout(int storedItemWidth, const AskPrintSettings &ask);

} // namespace wages_reports
