/*
 * Provides a shared fixture for the Excel import tests. It defines a seven-column test profile on
 * sthrEmployee, a window class that applies it, and ExcelImportTest. ExcelImportTest opens the
 * database and writes .xlsx workbooks cell by cell according to each QVariant's type. It also
 * seeds employees while raising the type-1 serial counter and reads rows and the counter back as
 * text. Tests build a workbook with book() or dataBook(), drive an import, and compare employees()
 * and counter().
 */
#pragma once

#include "core/datamodule/dm_hrms.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "statistics_import/excel_import/fm_excel_import_base.h"
#include "statistics_import/excel_import/import_values.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QDate>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace excel_import_testing {

using Row = std::vector<QVariant>; // QString a text cell, double a number, QDate a date, invalid empty

// A template of seven columns on the employee table, every kind among them,
// with a department code written before column 6 when it is written.
inline statistics_import::ImportProfile testProfile()
{
    using namespace statistics_import;
    ImportProfile p;
    // The helper fills the four fields each column needs. Every other ImportColumn member keeps
    // its default.
    const auto column = [](int number, const char *heading, const char *field, const QString &kind) {
        ImportColumn c;
        c.number = number;
        c.heading = heading;
        c.field = field;
        c.kind = kind;
        return c;
    };
    p.columns = {
        column(1, "员工姓名", "sName", TextKind),   column(2, "员工编号", "sEmplyNo", TextKind),
        column(3, "生日", "sBirthDay", DateKind),   column(4, "工龄", "iWorkAge", IntegerKind),
        column(5, "岗位技能分数", "fTitleCount", NumberKind), column(6, "部门", "sDept", TextKind),
        column(7, "Email", "sEmail", TextKind),
    };
    p.table = "sthrEmployee";
    // Counter type 1 is the sthrmsSerial row that counter() and addEmployee() read and raise.
    p.counterType = 1;
    p.fixedColumns = "iflag,iEmplyID,sName";
    p.fixedParameters = ":Flag,:EmplyID,:Name";
    p.idParameter = "EmplyID";
    p.nameParameter = "Name";
    // Each new record gets Flag 2 through the fixed parameter list. The existence queries skip
    // iFlag 1, so flag-1 rows count as absent.
    p.fixedValues = {{"Flag", 2}};
    p.existsByName = "SELECT iEmplyID FROM sthrEmployee WHERE iFlag<>1 AND sName=:Name";
    p.existsByNumber = "SELECT iEmplyID FROM sthrEmployee WHERE iFlag<>1 AND sEmplyNo=:Name";
    p.updateWhereByName = " WHERE sName=:Name";
    p.updateKeyByName = "Name";
    p.updateWhereByNumber = " WHERE sEmplyNo=:asEmplyNo";
    p.updateKeyByNumber = "asEmplyNo";
    // Column 6 brings an extra field, sDeptNo, filled from parameter asDeptNo. When column 6 is
    // unticked the window tests expect it to stay unwritten.
    p.extraFields = {{6, "sDeptNo", "asDeptNo"}};
    // The department code is derived from the department cell: '总部' gives "0001", and anything
    // else, an empty cell included, gives "0002". So '工厂' becomes 0002.
    p.completeRow = [](RowValues &row) {
        row.values.insert("asDeptNo", row.values.value("asDept").toString() == "总部" ? "0001" : "0002");
    };
    p.caption = "测试数据导入";
    p.keyByNameCaption = "按姓名";
    p.keyByNumberCaption = "按编号";
    p.newRecordsCaption = "新导入信息";
    p.appendCaption = "追加导入信息";
    p.instructions = "说明：测试模板\n第二行";
    p.fileTypeNotice = "测试数据导入指定为Excel格式!您选择的文件不符合格式要求";
    p.refusedNewPrefix = "***档案中已经有[";
    p.refusedMissingPrefix = "***档案中没有[";
    p.endOfDataLine = "###导入结束###";
    return p;
}

// The headings must match the profile's columns in order. A scan of a workbook opening with this
// row passes.
inline Row headings() { return {"员工姓名", "员工编号", "生日", "工龄", "岗位技能分数", "部门", "Email"}; }

// The import window with the test profile.
class TestImportWindow : public TFmExcelImportBase {
public:
    // The profile is applied at construction, so a test can pass a changed copy of testProfile().
    explicit TestImportWindow(statistics_import::ImportProfile profile = testProfile())
    {
        applyProfile(std::move(profile));
    }
};

class ExcelImportTest : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }

    // Every query in these tests goes through the data module's HRMS connection.
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // An .xlsx workbook in the test's folder: row 1 first.
    QString book(const QString &name, const std::vector<Row> &rows)
    {
        platform::WorkbookWriter writer;
        platform::Worksheet &sheet = writer.addSheet();
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const QVariant &v = rows[r][c];
                // Sheet rows and columns are 1-based, so rows[0][0] becomes cell (1, 1).
                const int row = int(r) + 1, column = int(c) + 1;
                if (v.typeId() == QMetaType::QString)
                    sheet.setText(row, column, v.toString());
                else if (v.typeId() == QMetaType::QDate)
                    sheet.setDate(row, column, v.toDate());
                else if (v.isValid())
                    sheet.setNumber(row, column, v.toDouble());
            }
        }
        const QString file = env.filePath(name);
        writer.save(file);
        return file;
    }
    // The headings and the given data rows.
    QString dataBook(const std::vector<Row> &data, const QString &name = "data.xlsx")
    {
        // Row 1 holds the seven headings, and the data follows from row 2 on.
        std::vector<Row> rows{headings()};
        rows.insert(rows.end(), data.begin(), data.end());
        return book(name, rows);
    }

    void addEmployee(int id, const QString &name, const QString &number, int flag = 2)
    {
        // Seeded employees carry fixed values: birthday 1990-01-01, work age 7, score 2.5 and
        // e-mail old@x. The department fields stay NULL. This lets tests tell unwritten columns
        // from written ones.
        db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,iflag,sBirthDay,iWorkAge,fTitleCount,sEmail) "
                     "VALUES (:i,:n,:no,:f,'1990-01-01',7,2.5,'old@x')",
                     {{"i", id}, {"n", name}, {"no", number}, {"f", flag}});
        // The counter only rises. Seeding id 5 moves it to 5, so the next new record gets 6, while
        // a later seed of id 3 leaves it at 5.
        db().execute("UPDATE sthrmsSerial SET iValue=:i WHERE iTypeId=1 AND iValue<:i", {{"i", id}});
    }
    QStringList employees()
    {
        return testing_support::rowTexts(db(), "SELECT iEmplyID,iflag,sName,sEmplyNo,sBirthDay,iWorkAge,fTitleCount,"
                                               "sDeptNo,sDept,sEmail FROM sthrEmployee ORDER BY iEmplyID");
    }
    // Reads the type-1 counter, which is the last id drawn for new records.
    int counter() { return db().scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=1").toInt(); }
};

} // namespace excel_import_testing
