#pragma once

#include <QString>
#include <stdexcept>

// The salary print settings of this computer (string settings, numbers as
// decimal text): one store for the salary report form, the print settings
// dialog "自定义工资打印" and the page "工资打印设置" of the payroll options.
namespace payroll {

// The setting names.
namespace print_setting {
inline const QString ItemWidth = QStringLiteral("printsw");
inline const QString RowHeight = QStringLiteral("printsh");
inline const QString ItemsPerLine = QStringLiteral("printsic");
inline const QString FontSize = QStringLiteral("printsfont");
inline const QString PageOrientation = QStringLiteral("Pageorie");
inline const QString SignOffText = QStringLiteral("printst");
inline const QString SlipSpacing = QStringLiteral("printsp");
inline const QString NumberMask = QStringLiteral("SSPPoint");
inline const QString FooterText = QStringLiteral("printstsbfoot");
inline const QString SortField = QStringLiteral("pritorder");
inline const QString SortDirection = QStringLiteral("pritdesc");
inline const QString CustomPrint = QStringLiteral("SysSalaryPrint");
} // namespace print_setting

// A stored setting that should hold a whole number but does not.
class SettingConversionError : public std::runtime_error {
public:
    SettingConversionError(const QString &name, const QString &value);
    QString name() const { return m_name; }
    QString value() const { return m_value; }

private:
    QString m_name;
    QString m_value;
};

struct SalaryPrintSettings {
    int itemWidth = 55;       // "printsw"
    int rowHeight = 23;       // "printsh"
    int itemsPerLine = 16;    // "printsic"
    int fontSize = 8;         // "printsfont"
    int pageOrientation = 0;  // "Pageorie": 0 landscape, 1 portrait
    QString title = defaultTitle();            // "printst", the text after the maker
    int spacing = 5;          // "printsp"
    QString footerText = defaultReportFooter(); // "printstsbfoot"
    bool useItemSettings = true;                // "SysSalaryPrint": "1" / anything else
    QString numberMask = QStringLiteral("0.00"); // "SSPPoint"
    int sortField = -1;       // "pritorder": 0 name, 1 number, 2 department, 3 status; -1 none
    int sortDirection = -1;   // "pritdesc": 0 ascending, 1 descending; -1 none

    static QString defaultTitle();
    // The footers name the program; the report form's ends with a plain
    // bracket, the print dialog's with a full-width one.
    static QString defaultReportFooter();
    static QString defaultDialogFooter();
    // "恢复默认设置": the sizes, the title and the spacing back to their
    // defaults; everything else stays.
    void restoreDefaults();
    bool operator==(const SalaryPrintSettings &) const = default;
};

// What a stored number that is not a whole number does to a load.
enum class BadStoredNumber {
    KeepShown, // the value in hand stays, so that saving repairs the setting
    Throw,     // SettingConversionError naming the setting and the value
};

// Replaces each value of `settings` whose setting exists, in the order the
// report form reads them (printsw, printsh, printsic, printsfont, Pageorie,
// printst, printsp, SSPPoint, printstsbfoot, pritorder, pritdesc,
// SysSalaryPrint).
void loadPrintSettings(SalaryPrintSettings &settings, BadStoredNumber bad = BadStoredNumber::KeepShown);

// Which values a save writes.
enum class PrintSettingsScope {
    OptionsPage, // the ten the options page shows (not "Pageorie" nor "printstsbfoot")
    All,         // all twelve (the print dialog)
};

// Writes the values of the scope; a number mask that is blank is written as "0.00".
void savePrintSettings(const SalaryPrintSettings &settings, PrintSettingsScope scope = PrintSettingsScope::OptionsPage);

// The mask a save writes for `mask`: "0.00" when it is blank.
QString storedNumberMask(const QString &mask);

// "SysSalaryPrint" "1" or missing: the print dialog opens before a print;
// any other text: it does not.
bool customPrintWanted();
void setCustomPrintWanted(bool wanted);

} // namespace payroll
