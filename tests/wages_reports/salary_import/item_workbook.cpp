/*
 * Writes test rows into the single sheet "工资" of a new workbook: entry (r, c) goes to 1-based cell
 * (r+1, c+1), a double as a number, any other valid value as text, and an invalid value leaves the
 * cell empty.
 */
#include "salary_item_import_fixture.h"

#include "platform/spreadsheet/workbook_writer.h"

namespace salary_import_testing {

void writeItemWorkbook(const QString &file, const std::vector<Row> &rows)
{
    platform::WorkbookWriter writer;
    platform::Worksheet &sheet = writer.addSheet(QStringLiteral("工资"));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            if (!v.isValid())
                continue;
            if (v.typeId() == QMetaType::Double)
                sheet.setNumber(int(r) + 1, int(c) + 1, v.toDouble());
            else
                sheet.setText(int(r) + 1, int(c) + 1, v.toString());
        }
    writer.save(file);
}

} // namespace salary_import_testing
