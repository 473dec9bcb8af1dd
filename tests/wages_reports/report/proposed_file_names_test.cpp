// The payroll window's salary sheet for a department whose name no file can
// have as it stands: its preview's 保存为PDF and 工资单导为Excel, each saved
// under the name proposed, write one file named by the whole title.
#include "payroll/manage/frm_salary_manage.h"
#include "platform/registry.h"
#include "platform/report/report_preview.h"

#include "report_form_fixture.h"
#include "support/awkward_names.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace report_form_testing;
using namespace testing_support;

namespace {

// Each test loops over awkwardNames() within one fixture instance. The helpers below therefore
// build a fresh payroll window for each name, and closeAll tears it down before the next name.
// ReportFormFixture's TearDown cleans up only once, after the last name.
class ProposedFileNamesTest : public ReportFormFixture {
protected:
    void SetUp() override
    {
        ReportFormFixture::SetUp();
        standardMonth();
        // With SysSalaryPrint at "0" the custom print dialog is not wanted, so the table print
        // goes straight to its preview without a modal question the test would have to answer.
        platform::Registry::setValue(QStringLiteral("SysSalaryPrint"), QStringLiteral("0"));
    }

    // The payroll window over the month of the department 01, named `name`.
    void openDepartment(const QString &name)
    {
        // The rename is done before the window is created and shown, and the search below must
        // then find the new name exactly once; a failed ASSERT_EQ there returns only from this
        // helper, not from the calling test.
        db().execute(QStringLiteral("UPDATE sthrDept SET sDept=:n WHERE sDeptNo='01'"), {{"n", name}});
        window = std::make_unique<TFrmSalaryManage>();
        FrmSalaryManage = window.get();
        window->FormShow();
        window->SpinEditYear->setValue(2024);
        const auto found = window->TViewMain->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        window->TViewMainClick(found.first());
        window->TViewMain->setCurrentItem(found.first());
        window->SBtnViewSalary->click();
    }
    // Fires the first action whose text equals `text` exactly, numbering prefix included; when
    // none matches it records a non-fatal failure and the test goes on.
    static void trigger(const QList<QAction *> &actions, const QString &text)
    {
        for (QAction *a : actions)
            if (a->text() == text) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no command " << text.toStdString();
    }
    // openPreview returns the next visible preview after each close, so the loop ends once none is
    // visible; the deferred deletes then run before the window itself is destroyed.
    void closeAll()
    {
        while (platform::ReportPreviewWindow *preview = openPreview())
            preview->close();
        flushDeletes();
        window.reset();
    }
};

TEST_F(ProposedFileNamesTest, TheSalarySheetsPdfIsNamedByItsWholeTitle)
{
    for (const AwkwardName &dept : awkwardNames()) {
        SCOPED_TRACE(dept.name.toStdString());
        openDepartment(dept.name);
        trigger(window->MenuPrint->actions(), QStringLiteral("1、工资单(表格)"));
        platform::ReportPreviewWindow *preview = openPreview();
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->report().title, dept.name + QStringLiteral("2024年03月 工资单"));

        // A new folder for each name, so entriesIn sees only this round's file and the check for
        // exactly one entry holds.
        QTemporaryDir folder;
        dialogs.answerFileAsProposed(folder.path());
        trigger(preview->findChildren<QAction *>(), QStringLiteral("保存为PDF"));
        const QString file = dept.inFileName + QStringLiteral("2024年03月 工资单.pdf");
        EXPECT_EQ(dialogs.last().text, file);
        EXPECT_EQ(entriesIn(folder.path()), QStringList{file});
        EXPECT_GT(QFile(folder.filePath(file)).size(), 0);
        closeAll();
    }
}

TEST_F(ProposedFileNamesTest, TheSalarySheetsWorkbookIsNamedByItsWholeTitle)
{
    for (const AwkwardName &dept : awkwardNames()) {
        SCOPED_TRACE(dept.name.toStdString());
        openDepartment(dept.name);
        QTemporaryDir folder;
        dialogs.answerFileAsProposed(folder.path()).answer(platform::Ok);
        trigger(window->MenuExport->actions(), QStringLiteral("工资单导为Excel"));
        // The workbook's name carries the month as "2024-03", not as the "2024年03月 " of the PDF's
        // title-based name.
        const QString file = dept.inFileName + QStringLiteral("2024-03工资单.xlsx");
        EXPECT_EQ(entriesIn(folder.path()), QStringList{file});
        EXPECT_EQ(dialogs.last().text, QStringLiteral("数据已经写入") + folder.filePath(file));
        flushDeletes();
        closeAll();
    }
}

} // namespace
