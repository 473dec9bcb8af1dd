// The multi-year summary dialog: its checks, its picker and year keys, and
// the summary it has the data module preview.
#include "core/pickers/fm_emp_select.h"
#include "payroll/manage/frm_salary_manage.h"
#include "platform/clock.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_preview.h"
#include "wages_reports/report/frm_sel_date_em_salary.h"
#include "wages_reports/report/year_summary_request.h"
#include "wages_reports/wages_reports_windows.h"

#include "payroll/head_office_month.h"
#include "payroll/salary_manage_fixture.h"
#include "salary_report_model_reading.h"
#include "report_form_fixture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace salary_report_reading;
using wages_reports::YearSummaryRequest;

using namespace report_form_testing;

namespace {

// Drives the check behind the dialog's Ok with the raw texts of the employee id, name and both
// years.
TEST(YearSummaryRequest, ItNeedsAnEmployeeAndOrderedYearsAndBuildsTheTitle)
{
    const QString noEmployee = QStringLiteral("请选择要统计的员工！");
    const QString badYears = QStringLiteral("统计时间有误！\n【汇总截止年】 小于 【汇总起始年】");
    struct Case {
        QString id, name, begin, end;
        QString refusal; // empty: accepted
        YearSummaryRequest request;
    } cases[] = {
        {"5", "", "2005", "2005", noEmployee, {}},
        {"5", "   ", "2005", "2005", noEmployee, {}},
        {"", "张三", "2005", "2005", noEmployee, {}},
        {"0", "张三", "2005", "2005", noEmployee, {}},
        {"-2", "张三", "2005", "2005", noEmployee, {}},
        {"x", "张三", "2005", "2005", noEmployee, {}},
        {"5", "张三", "2006", "2005", badYears, {}},
        {"5", "张三", "999", "1000", "", {"5", "张三999年--1000年工资汇总表", "0999", "1000"}},
        {"5", "张三", "2005", "2005", "", {"5", "张三2005年--2005年工资汇总表", "2005", "2005"}},
        {" 7 ", "  李四 ", "2003", "2025", "", {"7", "李四2003年--2025年工资汇总表", "2003", "2025"}},
        {"5", "张三", "0", "12", "", {"5", "张三0年--12年工资汇总表", "0000", "0012"}},
    };
    // A missing, whitespace-only, zero, negative or non-numeric id, or a blank name, is refused as
    // no employee; a later start year than end year is refused as bad years.
    for (const Case &c : cases) {
        SCOPED_TRACE((c.id + "/" + c.name + "/" + c.begin + "/" + c.end).toStdString());
        const platform::Outcome<YearSummaryRequest> r = wages_reports::checkYearSummary(c.id, c.name, c.begin, c.end);
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(bool(r));
            // Accepted requests carry the trimmed id and name; the title shows the years as typed
            // ("999", "0") while the year keys are padded to four digits ("0999", "0000", "0012").
            EXPECT_EQ(*r, c.request);
        } else {
            ASSERT_FALSE(bool(r));
            // Both refusals carry the same caption.
            EXPECT_EQ(r.notice().caption, "提醒");
            EXPECT_EQ(r.notice().text, c.refusal);
        }
    }
}

// A key typed into a year box.
void type(QSpinBox *box, Qt::Key key, const QString &text)
{
    // The key goes to the spin box itself, so its own key handling decides what reaches the text.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(box, &press);
}

// The arguments one call to ShowYearSalaryPivot received.
struct Pivot {
    QString id, title, from, to;
};

class SelDateEmSalaryTest : public ReportFormFixture {
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        // With the clock fixed, the year boxes' preset is 2026.
        platform::Clock::setFixed(QDateTime(QDate(2026, 5, 6), QTime(10, 0)));
    }

    // A shown dialog whose summary is recorded instead of previewed.
    std::unique_ptr<TFrmSelDateEmSalary> recordingDialog()
    {
        auto dialog = std::make_unique<TFrmSelDateEmSalary>();
        // Replacing the callback keeps Ok from opening a preview; the calls land in pivots, which
        // outlives the dialog.
        dialog->ShowYearSalaryPivot = [this](const QString &id, const QString &title, const QString &from,
                                             const QString &to) { pivots.push_back({id, title, from, to}); };
        dialog->show();
        return dialog;
    }

    void openPayroll()
    {
        window = openHeadOfficeMonth();
    }
    QTreeWidgetItem *listRow(const QString &text)
    {
        // Matches the text in any column and reports a failure, returning nullptr, when no row has
        // it.
        for (int r = 0; r < window->LVSalaryTable->topLevelItemCount(); ++r) {
            QTreeWidgetItem *row = window->LVSalaryTable->topLevelItem(r);
            for (int c = 0; c < window->LVSalaryTable->columnCount(); ++c)
                if (row->text(c) == text)
                    return row;
        }
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    void select(QTreeWidgetItem *row)
    {
        // The row is made both current and selected.
        window->LVSalaryTable->setCurrentItem(row);
        row->setSelected(true);
    }
    QAction *statAction(const QString &text)
    {
        // Matched on the full text, the "&E" accelerator included.
        for (QAction *a : window->MenuStat->actions())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }

    std::vector<Pivot> pivots;
};

TEST_F(SelDateEmSalaryTest, OpenedFromThePayrollWindowWithTheSelectedRowOrEmpty)
{
    standardMonth();
    openPayroll();
    struct Seen {
        QString caption, id, name;
        int begin = 0, end = 0;
        bool idVisible = true, okDefault = false;
    };
    // The handler runs when the payroll window shows the dialog modally; it reads the preset
    // fields and then rejects, so no summary is made.
    const auto open = [this](QAction *action) {
        Seen seen;
        dialogs.answerModal(QDialog::Rejected, [&seen](QDialog &d) {
            auto *dialog = qobject_cast<TFrmSelDateEmSalary *>(&d);
            ASSERT_NE(dialog, nullptr);
            // While it is open, the global FrmSelDateEmSalary points at this dialog.
            EXPECT_EQ(FrmSelDateEmSalary.data(), dialog);
            dialog->show();
            seen = {d.windowTitle(),
                    dialog->Lbl_EmID->text(),
                    dialog->Edt_EmName->text(),
                    dialog->SE_BeginDate->value(),
                    dialog->SE_EndDate->value(),
                    dialog->Lbl_EmID->isVisible(),
                    dialog->Btn_Ok->isDefault()};
        });
        action->trigger();
        // Deferred deletions run here, after which the guarded global must be empty.
        flushDeletes();
        EXPECT_TRUE(FrmSelDateEmSalary.isNull()) << "released after it closes";
        return seen;
    };
    QAction *menuItem = statAction(QStringLiteral("员工个人收入汇总表(单人多年)&E"));
    QAction *popupItem = nullptr;
    for (QAction *a : window->PMenuSalary->actions())
        if (a->text() == QStringLiteral("员工工资统计汇总"))
            popupItem = a;
    ASSERT_NE(popupItem, nullptr);

    // 李四 is employee 2, and both the menu item and the popup item must preset that id and name.
    select(listRow(QStringLiteral("李四")));
    for (QAction *action : {menuItem, popupItem}) {
        const Seen seen = open(action);
        EXPECT_EQ(seen.caption, "员工收入汇总");
        EXPECT_EQ(seen.id, "2");
        EXPECT_EQ(seen.name, "李四");
        EXPECT_EQ(seen.begin, 2026);
        EXPECT_EQ(seen.end, 2026);
        // The id label is hidden, so the id can only come from the selection or the picker.
        EXPECT_FALSE(seen.idVisible);
        EXPECT_TRUE(seen.okDefault);
    }
    // The total row carries no employee; nothing selected presets nothing.
    select(listRow(QStringLiteral("合计")));
    Seen seen = open(popupItem);
    EXPECT_EQ(seen.id, "");
    EXPECT_EQ(seen.name, "");
    window->LVSalaryTable->clearSelection();
    seen = open(menuItem);
    EXPECT_EQ(seen.id, "");
    // With nothing selected, the year boxes still preset the current year.
    EXPECT_EQ(seen.begin, 2026);
}

TEST_F(SelDateEmSalaryTest, ThePickerFillsTheEmployeeOnOkOnly)
{
    const auto dialog = recordingDialog();
    // The picker opens modally with AddAllNode 1; on acceptance, its EmplyID and EmplyName are
    // copied into the dialog.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto *picker = qobject_cast<TFmEmpSelect *>(&d);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(FmEmpSelect.data(), picker);
        EXPECT_EQ(picker->AddAllNode, 1);
        picker->EmplyID = 42;
        picker->EmplyName = QStringLiteral("王五");
    });
    dialog->SBtn_SelectEm->click();
    EXPECT_EQ(dialog->Lbl_EmID->text(), "42");
    EXPECT_EQ(dialog->Edt_EmName->text(), "王五");
    // The picker is released once it closes.
    EXPECT_TRUE(FmEmpSelect.isNull());

    // A rejected picker's values are dropped, so the earlier pick stays.
    dialogs.answerModal(QDialog::Rejected, [](QDialog &d) {
        auto *picker = qobject_cast<TFmEmpSelect *>(&d);
        ASSERT_NE(picker, nullptr);
        picker->EmplyID = 7;
        picker->EmplyName = QStringLiteral("别人");
    });
    dialog->SBtn_SelectEm->click();
    EXPECT_EQ(dialog->Lbl_EmID->text(), "42");
    EXPECT_EQ(dialog->Edt_EmName->text(), "王五");

    // A name typed over the picked one retitles the summary only.
    dialog->Edt_EmName->setText(QStringLiteral(" 王五先生 "));
    dialog->SE_BeginDate->setValue(2005);
    dialog->SE_EndDate->setValue(2005);
    // The summary keeps the picked id 42 and takes the typed name, trimmed, into the title.
    dialog->Btn_Ok->click();
    ASSERT_EQ(pivots.size(), 1u);
    EXPECT_EQ(pivots[0].id, "42");
    EXPECT_EQ(pivots[0].title, "王五先生2005年--2005年工资汇总表");
    EXPECT_EQ(pivots[0].from, "2005");
    EXPECT_EQ(pivots[0].to, "2005");
    // A successful Ok accepts and hides the dialog.
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(SelDateEmSalaryTest, RefusalsKeepTheDialogOpen)
{
    const QString noEmployee = QStringLiteral("请选择要统计的员工！");
    struct Case {
        const char *id;
        const char *name;
        int begin, end;
        QString text;
    } cases[] = {
        {"3", "", 2020, 2021, noEmployee},
        {"", "手写的名字", 2020, 2021, noEmployee},
        {"3", "张三", 2021, 2020, QStringLiteral("统计时间有误！\n【汇总截止年】 小于 【汇总起始年】")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = recordingDialog();
        dialog->Lbl_EmID->setText(QString::fromUtf8(c.id));
        dialog->Edt_EmName->setText(QString::fromUtf8(c.name));
        dialog->SE_BeginDate->setValue(c.begin);
        dialog->SE_EndDate->setValue(c.end);
        // The answer is queued before the click, for the message box the refusal raises.
        dialogs.answer(platform::Ok);
        dialog->Btn_Ok->click();
        EXPECT_EQ(dialogs.last().caption, "提醒");
        EXPECT_EQ(dialogs.last().text, c.text);
        EXPECT_EQ(dialogs.last().buttons, platform::DialogButtons(platform::Ok));
        // After a refusal the dialog stays visible and no summary is made.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(pivots.empty());
    }
    const auto dialog = recordingDialog();
    // Cancel rejects without asking for a summary.
    dialog->Btn_Cancel->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(pivots.empty());
}

TEST_F(SelDateEmSalaryTest, YearBoxesTakeDigitsAndBackspaceOnly)
{
    const auto dialog = recordingDialog();
    for (QSpinBox *box : {dialog->SE_BeginDate, dialog->SE_EndDate}) {
        SCOPED_TRACE(box->objectName().toStdString());
        auto *edit = box->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        // The cursor goes to the end without selecting, so the digits typed next are appended.
        edit->setText(QStringLiteral("20"));
        edit->end(false);
        type(box, Qt::Key_A, QStringLiteral("a"));
        type(box, Qt::Key_Minus, QStringLiteral("-"));
        type(box, Qt::Key_Period, QStringLiteral("."));
        type(box, Qt::Key_Space, QStringLiteral(" "));
        type(box, Qt::Key_Plus, QStringLiteral("+"));
        // Letters, minus, period, space and plus all leave the text unchanged.
        EXPECT_EQ(box->text(), "20");
        type(box, Qt::Key_2, QStringLiteral("2"));
        type(box, Qt::Key_4, QStringLiteral("4"));
        EXPECT_EQ(box->text(), "2024");
        type(box, Qt::Key_Backspace, QStringLiteral("\b"));
        EXPECT_EQ(box->text(), "202");

        // Emptied, the box reads "0" at the next key.
        edit->clear();
        // Any key on an emptied box brings back "0".
        type(box, Qt::Key_X, QStringLiteral("x"));
        EXPECT_EQ(box->text(), "0");
        edit->clear();
        edit->end(false);
        type(box, Qt::Key_7, QStringLiteral("7"));
        // A digit typed into an emptied box gives that value, 7, not 70.
        EXPECT_EQ(box->value(), 7);
    }
}

TEST_F(SelDateEmSalaryTest, TheSummaryOfTheSelectedEmployeeIsPreviewedAndTheDialogCloses)
{
    standardMonth();
    // 李四's net pay (the third amount) in two months of 2023, one month after the range, and
    // another employee's February.
    addRow(2, {5, 1, QStringLiteral("2023-01")}, {0, 0, 1500});
    addRow(2, {5, 1, QStringLiteral("2023-03")}, {0, 0, 1600.25});
    addRow(2, {5, 1, QStringLiteral("2025-03")}, {0, 0, 9999}); // after the range
    addRow(1, {5, 1, QStringLiteral("2023-02")}, {0, 0, 700});  // another employee
    openPayroll();
    select(listRow(QStringLiteral("李四")));

    platform::LaidOutReport shown;
    // The two handlers answer the two modal windows in the order they open: the dialog first, then
    // the preview that its Ok opens inside it.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto *dialog = qobject_cast<TFrmSelDateEmSalary *>(&d);
        ASSERT_NE(dialog, nullptr);
        dialog->show();
        dialog->SE_BeginDate->setValue(2023);
        dialog->SE_EndDate->setValue(2024);
        dialog->Btn_Ok->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << "closed after the preview";
    });
    dialogs.answerModal(QDialog::Accepted, [&shown](QDialog &d) {
        auto *preview = d.findChild<platform::ReportPreviewWindow *>();
        ASSERT_NE(preview, nullptr);
        shown = preview->report();
    });
    statAction(QStringLiteral("员工个人收入汇总表(单人多年)&E"))->trigger();
    flushDeletes();
    EXPECT_TRUE(FrmSelDateEmSalary.isNull());
    EXPECT_TRUE(FmSalaryRep.isNull());
    EXPECT_EQ(shown.title, "李四2023年--2024年工资汇总表");
    ASSERT_EQ(shown.pageCount(), 1);
    const platform::LaidOutPage &page = shown.pages.front();
    // One column per year in the range, 2023 and 2024.
    EXPECT_EQ(textsOf(page, "QRLabel27"), QStringList({"2023 年", "2024 年"}));
    // January has 1500.00 in 2023 and nothing in 2024.
    EXPECT_EQ(textsOf(page, "QRDBText6"), QStringList({"1500.00", ""}));
    EXPECT_EQ(textsOf(page, "QRDBText7"), QStringList({"", ""})) << "no February of this employee";
    // March has 1600.25 in 2023 and 2600.50 from the standard month of 2024.
    EXPECT_EQ(textsOf(page, "QRDBText8"), QStringList({"1600.25", "2600.50"}));
    // The year totals are 1500 + 1600.25 = 3100.25 and 2600.50; the other employee's 700 and the
    // 2025 row count nowhere.
    EXPECT_EQ(textsOf(page, "QRExpr0"), QStringList({"3100.25", "2600.50"}));
    // The grand total is 3100.25 + 2600.50 = 5700.75.
    EXPECT_EQ(textOf(page, "QRExpr13"), "5700.75");
}

TEST_F(SelDateEmSalaryTest, AnOpenSignOffPreviewRefusesTheSummaryAndTheDialogStillCloses)
{
    standardMonth();
    FmSalaryRep = MakeSalaryReportForm();
    // A sign-off sheet preview opened through the report form is already showing when the dialog
    // asks for its summary.
    FmSalaryRep->PrintPaySignSheet({QStringLiteral("2024-03"), QStringLiteral("5"), QStringLiteral("1"),
                                    QStringLiteral("总部"), QStringLiteral("01"), QStringLiteral("admin"), QString()},
                                   1);
    platform::ReportPreviewWindow *sheet = openPreview();
    ASSERT_NE(sheet, nullptr);

    TFrmSelDateEmSalary dialog;
    dialog.show();
    dialog.Lbl_EmID->setText(QStringLiteral("2"));
    dialog.Edt_EmName->setText(QStringLiteral("李四"));
    dialogs.answer(platform::Ok);
    dialog.Btn_Ok->click();
    // This refusal comes from the report side with its own caption, yet the dialog is still
    // accepted and closes, unlike the check refusals.
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "您一次只能查看一个统计报表");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // The sign-off preview stays the one open preview.
    EXPECT_EQ(openPreview(), sheet);
}

} // namespace
