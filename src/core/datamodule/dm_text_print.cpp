// Lists and string grids printed as fixed-width text tables.
#include "core/datamodule/dm_hrms.h"

#include "core/text_print_preview.h"
#include "core/text_table.h"
#include "platform/ui/window_front.h"

#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

void showTable(QPlainTextEdit *edit, const QStringList &lines)
{
    // Updates are off while the whole table replaces the text, so the edit repaints once.
    edit->setUpdatesEnabled(false);
    edit->setPlainText(lines.join(u'\n'));
    edit->setUpdatesEnabled(true);
}

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A cell that was never filled has no item and reads as empty text.
    return item ? item->text() : QString();
}

// A print is named by its title unless it has a name of its own.
QString printName(const QString &name, const QString &title) { return name.trimmed().isEmpty() ? title : name; }

} // namespace

// Only top-level items are printed, so children in a tree are left out; captions come from the
// header item, one per column, and the result is true in every case.
bool TDMhrms::PrintListView(const QTreeWidget *list, QPlainTextEdit *edit, const QString &title, const QString &date,
                            const QString &maker)
{
    QStringList captions;
    for (int c = 0; c < list->columnCount(); ++c)
        captions << list->headerItem()->text(c);
    QList<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList row;
        for (int c = 0; c < list->columnCount(); ++c)
            row << list->topLevelItem(i)->text(c);
        rows << row;
    }
    showTable(edit, textTableLines(title, date, maker, captions, rows));
    return true;
}

bool TDMhrms::PrintStringGrid(const QTableWidget *grid, QPlainTextEdit *edit, const QString &title,
                              const QString &date, const QString &maker)
{
    // Row 0 holds the captions; column 0, the row numbers, is left out.
    QStringList captions;
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 1; c < grid->columnCount(); ++c)
            row << cellText(grid, r, c);
        if (r == 0)
            captions = row;
        else
            rows << row;
    }
    // A grid with no rows at all still gets one empty caption per printed column, so the table
    // keeps its width: 4 grid columns and 0 rows give 3 empty captions.
    if (grid->rowCount() == 0)
        for (int c = 1; c < grid->columnCount(); ++c)
            captions << QString();
    showTable(edit, textTableLines(title, date, maker, captions, rows));
    return true;
}

void TDMhrms::PreviewListView(const QTreeWidget *list, const QString &title, const QString &date,
                              const QString &maker, QWidget *owner, const QString &name)
{
    // printName falls back to the title when the name is blank; the table is written into the
    // preview's REM_Date edit before the preview is shown in front of owner.
    TFmLVDatePrint *preview = TFmLVDatePrint::forPrint(owner, printName(name, title));
    PrintListView(list, preview->REM_Date, title, date, maker);
    platform::showInFront(preview, owner);
}

void TDMhrms::PreviewStringGrid(const QTableWidget *grid, const QString &title, const QString &date,
                                const QString &maker, QWidget *owner, const QString &name)
{
    TFmLVDatePrint *preview = TFmLVDatePrint::forPrint(owner, printName(name, title));
    PrintStringGrid(grid, preview->REM_Date, title, date, maker);
    platform::showInFront(preview, owner);
}
