/*
 * Checks the yearly salary reports that the data module builds in AQMaster. One part is a
 * department year, with one row per department and columns Total1 to Total12. The other is an
 * employee's years pivot, handed to a salary report form made by a registered factory and held in
 * FmSalaryRep. The recording form copies AQMaster's fields and rows while its preview runs,
 * because by the time ShowYearSalaryPivot returns the form is deleted and AQMaster is closed.
 * Other tests cover the holder's emptying rules and the module placeholder that is shown when no
 * factory is registered.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_placeholder.h"
#include "core/yearsalary/salary_report_form.h"
#include "core/yearsalary/year_salary_sql.h"
#include "platform/db/query.h"
#include "support/data_module_fixture.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// What a salary report form was given and the rows of AQMaster it would print.
struct ReportRecord {
    // The last settings passed to setYearReport; each later call overwrites them.
    YearReportSettings settings;
    QStringList fields;
    // Each AQMaster row joined with "|", NULL written as "-", so that a month without pay differs
    // from a zero.
    QStringList rows;
    // Counts the previewYearReport calls, so a test can tell that a held form served the report
    // and that a refused one did not.
    int previews = 0;
};

// A salary report form that records into a record that outlives it.
class RecordingReportForm : public SalaryReportForm {
public:
    // The state is returned unchanged by yearReportState; the tests give held forms Preparing
    // (used) or Idle (refused).
    explicit RecordingReportForm(ReportRecord &record, YearReportState state = YearReportState::Previewing)
        : record(record), state(state) {}
    // A reference to a record owned by the test, so what was captured survives the form's
    // deletion.
    ReportRecord &record;
    YearReportState state;

    YearReportState yearReportState() const override { return state; }
    void setYearReport(const YearReportSettings &s) override { record.settings = s; }
    // The snapshot must be taken here: AQMaster is expected to be active only while the preview
    // runs.
    void previewYearReport() override
    {
        ++record.previews;
        EXPECT_TRUE(DMhrms->AQMaster.isActive());
        record.fields = DMhrms->AQMaster.fields();
        for (const QVariantList &row : DMhrms->AQMaster.rows()) {
            QStringList values;
            for (const QVariant &v : row)
                values << (v.isNull() ? QStringLiteral("-") : v.toString());
            record.rows << values.join(u'|');
        }
    }
};

class YearSalaryTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // Each form the factory makes is watched through a QPointer, which becomes null once the
        // data module deletes it; madeCount shows whether a new form was made or a held one
        // reused.
        RegisterSalaryReportForm([this]() -> SalaryReportForm * {
            auto *form = new RecordingReportForm(record);
            made = form;
            ++madeCount;
            return form;
        });
    }
    void TearDown() override
    {
        // The factory is cleared and any form still held is deleted, so neither carries into the
        // next test; deleting a null pointer does nothing.
        RegisterSalaryReportForm({});
        delete FmSalaryRep.data();
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void dept(const QString &no, const QString &name)
    {
        // The static counter keeps rising across calls and tests, so department ids are never
        // repeated within one run.
        static int id = 0;
        db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (:i, :n, :d)",
                     {{"i", ++id}, {"n", no}, {"d", name}});
    }
    // A flag of 1 marks a deleted employee, as the calls below use it.
    void employee(int id, const QString &deptNo, int flag = 2)
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID, sName, sDeptNo, iFlag) VALUES (:i, :n, :d, :f)",
                     {{"i", id}, {"n", QString("员工%1").arg(id)}, {"d", deptNo}, {"f", flag}});
    }
    // Suit and batch default to 1; rows of the same month with another suit or batch are added
    // into that month.
    void pay(int id, const QString &month, double total, int suit = 1, int batch = 1)
    {
        db().execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal) "
                     "VALUES (:i, :m, :b, :s, :t)",
                     {{"i", id}, {"m", month}, {"b", batch}, {"s", suit}, {"t", total}});
    }
    // AQMaster's rows, NULL shown as "-".
    QStringList masterRows()
    {
        QStringList out;
        for (const QVariantList &row : dm().AQMaster.rows()) {
            QStringList values;
            for (const QVariant &v : row)
                values << (v.isNull() ? QStringLiteral("-") : v.toString());
            out << values.join(u'|');
        }
        return out;
    }

    ReportRecord record;
    QPointer<RecordingReportForm> made;
    int madeCount = 0;
};

// Department 0001 with the child 000101 (and its child 00010101), the child
// 000102 without employees, and the other department 0002.
TEST_F(YearSalaryTest, DepartmentYearHasTheDepartmentFirstThenEachChildWithItsWholeSubtree)
{
    // Departments nest by code prefix: 00010101 lies under 000101, which lies under 0001.
    dept("0001", "总部");
    dept("000101", "财务部");
    dept("00010101", "出纳组");
    dept("000102", "后勤部");
    dept("0002", "分厂");
    employee(1, "0001");
    employee(6, "0001", 1); // deleted, still counted
    employee(2, "000101");
    employee(3, "00010101");
    employee(4, "0002");
    employee(5, "00010199"); // his code is no department
    pay(1, "2025-01", 100);
    pay(1, "2025-01", 50, 2, 7); // another set and batch of the same month
    pay(6, "2025-03", 10);
    pay(2, "2025-01", 200);
    pay(3, "2025-01", 300);
    pay(3, "2025-02", 30.5);
    pay(3, "2025-12", 1);
    pay(4, "2025-01", 999);
    pay(5, "2025-01", 777);
    pay(1, "2024-01", 1000); // another year

    // Traced: 0001 holds only its own employees 1 and 6, so January is 100+50 = 150 and March 10
    // (employee 6 counts though deleted). 000101 holds its whole subtree, so January is 200+300 =
    // 500, February 30.5 and December 1. 000102 has no pay and shows all NULL. 0002, employee 5
    // (whose code 00010199 matches no department although it starts with 000101) and the 2024 pay
    // are all left out.
    dm().OpenDeptYearSalary("0001", "2025");
    ASSERT_TRUE(dm().AQMaster.isActive());
    QStringList expectedFields = {"sItemNo", "sItemName"};
    for (int m = 1; m <= 12; ++m)
        expectedFields << QString("Total%1").arg(m);
    EXPECT_EQ(dm().AQMaster.fields(), expectedFields);
    EXPECT_EQ(masterRows(), QStringList({
                                "0001|总部|150|-|10|-|-|-|-|-|-|-|-|-",
                                "000101|财务部|500|30.5|-|-|-|-|-|-|-|-|-|1",
                                "000102|后勤部|-|-|-|-|-|-|-|-|-|-|-|-",
                            }));

    // A child asked for alone: itself with the grandchild's pay, then the grandchild.
    dm().OpenDeptYearSalary("000101", "2025");
    // The child asked for alone shows only its own 200, and the grandchild becomes a row of its
    // own.
    EXPECT_EQ(masterRows(), QStringList({
                                "000101|财务部|200|-|-|-|-|-|-|-|-|-|-|-",
                                "00010101|出纳组|300|30.5|-|-|-|-|-|-|-|-|-|1",
                            }));
    // A year with no pay still lists the three department rows, every month NULL.
    dm().OpenDeptYearSalary("0001", "2023");
    EXPECT_EQ(masterRows().size(), 3);
    EXPECT_EQ(masterRows()[0], "0001|总部|-|-|-|-|-|-|-|-|-|-|-|-");
}

TEST_F(YearSalaryTest, DepartmentYearLetsAFailureReachTheCaller)
{
    // Unlike the pay period read, a failure here is thrown as platform::DbError and shows no
    // dialog.
    db().execute("DROP TABLE stsySalaryDetail");
    EXPECT_THROW(dm().OpenDeptYearSalary("0001", "2025"), platform::DbError);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST(YearSalarySettings, TheEmployeeReportShowsThePresentMonthsAndSumsThem)
{
    struct Case {
        QStringList columns;
        QString rowTotal;
    };
    const QList<Case> cases = {
        {{"M03", "M05"}, "M03+M05"},
        {{"M01", "M02", "M05"}, "M01+M02+M05"},
        {{"M12"}, "M12"},
        {{"M01", "M02", "M03", "M04", "M05", "M06", "M07", "M08", "M09", "M10", "M11", "M12"},
         "M01+M02+M03+M04+M05+M06+M07+M08+M09+M10+M11+M12"},
    };
    for (const Case &c : cases) {
        // The first two columns, iEmplyID and sItemName, are not months. Worked case: for M03 and
        // M05, monthFields[2] is "M03", monthFields[0] is empty, expressions[3] is "Sum(M03)",
        // expressions[1] is "0.00", expressions[0] is "M03+M05" and expressions[13] is
        // "Sum(M03+M05)".
        const YearReportSettings s =
            YearSalarySql::EmployeeYearSettings("张三收入", QStringList({"iEmplyID", "sItemName"}) + c.columns);
        EXPECT_EQ(s.reportTitle, "张三收入");
        EXPECT_EQ(s.titleLabel, "张三收入");
        EXPECT_EQ(s.firstColumnLabel, "时  间");
        EXPECT_EQ(s.ReportKind, "Employee");
        ASSERT_EQ(s.monthFields.size(), 12);
        ASSERT_EQ(s.expressions.size(), 14);
        for (int m = 1; m <= 12; ++m) {
            const QString column = QString("M%1").arg(m, 2, 10, QChar('0'));
            const bool present = c.columns.contains(column);
            EXPECT_EQ(s.monthFields[m - 1], present ? column : QString()) << column.toStdString();
            EXPECT_EQ(s.expressions[m], present ? "Sum(" + column + ")" : QString("0.00")) << column.toStdString();
        }
        EXPECT_EQ(s.expressions[0], c.rowTotal);
        EXPECT_EQ(s.expressions[13], "Sum(" + c.rowTotal + ")");
    }
    // The designed defaults are the department layout: Total1 to Total12, with the last expression
    // summing all twelve.
    const YearReportSettings designed = YearReportSettings::designed();
    EXPECT_EQ(designed.firstColumnLabel, "部   门");
    EXPECT_EQ(designed.monthFields.first(), "Total1");
    EXPECT_EQ(designed.expressions[12], "Sum(Total12)");
    EXPECT_EQ(designed.expressions[13],
              "Sum(Total1+Total2+Total3+Total4+Total5+Total6+Total7+Total8+Total9+Total10+Total11+Total12)");
    EXPECT_TRUE(designed.ReportKind.isEmpty());
}

TEST_F(YearSalaryTest, EmployeeYearsPreviewOneRowPerYearWithTheMonthsPresentThenReleaseTheForm)
{
    employee(5, "0001");
    pay(5, "2023-03", 100);
    pay(5, "2023-05", 50);
    pay(5, "2024-03", 200);
    pay(5, "2024-03", 20, 2, 3); // another set and batch
    pay(5, "2025-12", 10);       // the last year is included
    pay(5, "2022-06", 1);        // before the range
    pay(5, "2026-06", 1);        // after it
    pay(9, "2023-06", 1);        // another employee

    // Only the months that have pay in the range become columns (M03, M05, M12), with one row per
    // year labelled "2023 年" and so on. 2024 March adds 200+20 = 220. The 2022 and 2026 rows and
    // employee 9 are left out.
    dm().ShowYearSalaryPivot("5", "员工5收入统计", "2023", "2025");
    ASSERT_EQ(madeCount, 1);
    EXPECT_EQ(record.previews, 1);
    EXPECT_EQ(record.fields, QStringList({"iEmplyID", "sItemName", "M03", "M05", "M12"}));
    EXPECT_EQ(record.rows, QStringList({"5|2023 年|100|50|-", "5|2024 年|220|-|-", "5|2025 年|-|-|10"}));
    // The settings equal those derived from the very fields the preview saw, so the expressions
    // follow the columns actually present.
    EXPECT_EQ(record.settings, YearSalarySql::EmployeeYearSettings("员工5收入统计", record.fields));
    EXPECT_EQ(record.settings.expressions[0], "M03+M05+M12");
    // After the call the form is deleted, the holder is empty, AQMaster is closed and no override
    // cursor is left.
    EXPECT_TRUE(made.isNull()) << "the form is released";
    EXPECT_TRUE(FmSalaryRep.isNull());
    EXPECT_FALSE(dm().AQMaster.isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(YearSalaryTest, AHeldFormThatIsNotIdleServesTheReportAndIsReleased)
{
    employee(5, "0001");
    pay(5, "2023-03", 100);
    ReportRecord heldRecord;
    // A form already held and in the Preparing state is reused instead of a new one being made,
    // and the id " 5 " is trimmed before use.
    QPointer<RecordingReportForm> held = new RecordingReportForm(heldRecord, YearReportState::Preparing);
    FmSalaryRep = held.data();
    dm().ShowYearSalaryPivot(" 5 ", "收入", "2023", "2023");
    EXPECT_EQ(madeCount, 0);
    EXPECT_EQ(heldRecord.previews, 1);
    EXPECT_EQ(heldRecord.rows, QStringList({"5|2023 年|100"}));
    EXPECT_TRUE(held.isNull());
    EXPECT_TRUE(FmSalaryRep.isNull());
}

TEST_F(YearSalaryTest, AFormIdleUnderAnotherPrintRefusesAndAnEmptyIdDoesNothing)
{
    ReportRecord busyRecord;
    // A held form in the Idle state makes the call refuse with an error dialog; the form stays
    // held and is never previewed.
    auto *busy = new RecordingReportForm(busyRecord, YearReportState::Idle);
    FmSalaryRep = busy;
    dialogs.answer(platform::Ok);
    dm().ShowYearSalaryPivot("5", "收入", "2023", "2025");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "您一次只能查看一个统计报表");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_EQ(FmSalaryRep.data(), busy);
    EXPECT_EQ(busyRecord.previews, 0);
    EXPECT_EQ(madeCount, 0);
    delete busy;
    // Deleting the held form empties the holder by itself.
    EXPECT_TRUE(FmSalaryRep.isNull());

    // An empty or blank id returns at once: no form, no open AQMaster and no dialog, since the
    // count stays at the one from before.
    for (const QString &id : {QString(), QString("  ")}) {
        dm().ShowYearSalaryPivot(id, "收入", "2023", "2025");
        EXPECT_EQ(madeCount, 0);
        EXPECT_FALSE(dm().AQMaster.isActive());
    }
    EXPECT_EQ(dialogs.seen().size(), 1u);
}

// The holder is emptied only when the form it currently holds is deleted; deleting a form it
// dropped earlier leaves the newer one in place.
TEST_F(YearSalaryTest, TheHolderIsEmptiedOnlyByTheFormItHolds)
{
    auto *old = new RecordingReportForm(record);
    FmSalaryRep = old;
    auto *newer = new RecordingReportForm(record);
    FmSalaryRep = newer; // the old one was dropped and goes later
    delete old;
    EXPECT_EQ(FmSalaryRep.data(), newer);
    delete newer;
    EXPECT_TRUE(FmSalaryRep.isNull());
}

TEST_F(YearSalaryTest, WithoutAReportFormThePlaceholderShowsWhatWouldBeHandedOver)
{
    // With no factory registered, a ModulePlaceholder named TFmSalaryRep is shown modally and
    // carries the report settings under report control names; the test reads them in the modal
    // callback and rejects the dialog.
    RegisterSalaryReportForm({});
    employee(5, "0001");
    pay(5, "2023-03", 100);
    pay(5, "2023-05", 50);
    ModuleArgs args;
    dialogs.answerModal(QDialog::Rejected, [&args](QDialog &d) {
        auto *p = qobject_cast<ModulePlaceholder *>(&d);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->className(), "TFmSalaryRep");
        args = p->args();
    });
    dm().ShowYearSalaryPivot("5", "收入", "2023", "2023");
    EXPECT_EQ(args.value("ReportTitle").toString(), "收入");
    EXPECT_EQ(args.value("ReportKind").toString(), "Employee");
    EXPECT_EQ(args.value("QRLabel12").toString(), "时  间");
    EXPECT_EQ(args.value("QRDBText8").toString(), "M03");
    EXPECT_EQ(args.value("QRDBText6").toString(), "");
    // QRExpr0 carries expressions[0], the row total over the months present.
    EXPECT_EQ(args.value("QRExpr0").toString(), "M03+M05");
    EXPECT_EQ(args.value("QRExpr13").toString(), "Sum(M03+M05)");
    EXPECT_FALSE(dm().AQMaster.isActive());
    EXPECT_TRUE(FmSalaryRep.isNull());
}

} // namespace
