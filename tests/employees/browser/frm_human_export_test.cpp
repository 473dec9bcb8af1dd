/*
 * Drives the browser window's export command against the fixture database and reads back the
 * workbook it writes. The first test checks the suggested file name, the title in the first cell,
 * and that the identity-card and date columns hold text cells with their exact strings. It also
 * checks that writing into a folder that does not exist ends in an error dialog. The second test
 * loops over awkward department names, saves each workbook as proposed into a fresh folder, and
 * compares the single file made and its title.
 */
#include "browser_commands_fixture.h"

#include "platform/spreadsheet/sheet_content.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "support/awkward_names.h"

#include <QTemporaryDir>

using namespace testing_support;

namespace {

TEST_F(BrowserCommandsTest, ExportKeepsIdentityNumbersAsText)
{
    add(1, 2, "0101", 2);
    open();
    choose("财务部");
    // The chosen path has no extension. The workbook is opened at this path plus ".xlsx", so the
    // test expects the export to add the extension.
    const QString chosen = env.folder() + "/list";
    dialogs.answerFile(chosen);
    window->ExportClick();
    EXPECT_TRUE(dialogs.last().text.endsWith("在职_财务部人员档案.xlsx")) << dialogs.last().text.toStdString();
    auto reader = platform::openWorkbook(chosen + ".xlsx");
    ASSERT_TRUE(reader);
    const platform::SheetContent &sheet = reader->firstSheet();
    EXPECT_EQ(sheet.text(1, 1), "在职_财务部人员档案");
    // Header labels sit on row 2, under the title row. The lambda returns the first column whose
    // header contains the fragment, or 0 when none does, which the ASSERT_GT calls then catch.
    const auto columnOf = [&sheet](const QString &part) {
        for (int c = 1; c <= sheet.lastColumn(); ++c)
            if (sheet.text(2, c).contains(part))
                return c;
        return 0;
    };
    const int idCard = columnOf("身份");
    ASSERT_GT(idCard, 0);
    EXPECT_EQ(sheet.cell(3, idCard).kind, platform::SheetCell::Kind::Text);
    EXPECT_EQ(sheet.text(3, idCard), "012345678901234567");
    const int date = columnOf("日");
    ASSERT_GT(date, 0);
    EXPECT_EQ(sheet.cell(3, date).kind, platform::SheetCell::Kind::Text);
    EXPECT_EQ(sheet.text(3, date), "1990-01-02");
    // Row 4 is the second data row, so it must match the first column of the second list item, in
    // the list's own order.
    EXPECT_EQ(sheet.text(4, 1), window->lvEmply->topLevelItem(1)->text(0));

    // A workbook that cannot be written is told.
    dialogs.answerFile(env.folder() + "/no/such/folder/list.xlsx").answer(platform::Ok);
    window->ExportClick();
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_TRUE(dialogs.last().text.startsWith("导出Excel文件失败："));
}

// A department named as no file can be: saved as proposed, the workbook is
// named by the whole title, each character a file name refuses made "_".
TEST_F(BrowserCommandsTest, TheWorkbookSavedAsProposedIsNamedByTheWholeTitle)
{
    add(1, 2, "0101", 2);
    for (const AwkwardName &dept : awkwardNames()) {
        SCOPED_TRACE(dept.name.toStdString());
        db().execute("UPDATE sthrDept SET sDept=:n WHERE sDeptNo='0101'", {{"n", dept.name}});
        open();
        choose(dept.name);
        // A new temporary folder for each name lets entriesIn see only this iteration's file.
        QTemporaryDir folder;
        dialogs.answerFileAsProposed(folder.path());
        window->ExportClick();
        // The window's title leaves out a department whose name holds a "/".
        const bool named = !dept.name.contains(u'/');
        const QString title = named ? "在职_" + dept.name + "人员档案" : QStringLiteral("在职_人员档案");
        const QString file = (named ? "在职_" + dept.inFileName + "人员档案" : title) + ".xlsx";
        EXPECT_EQ(dialogs.last().text, file);
        ASSERT_EQ(entriesIn(folder.path()), QStringList{file});
        auto reader = platform::openWorkbook(folder.filePath(file));
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->firstSheet().text(1, 1), title) << "the title stays as it is";
    }
}

} // namespace
