/*
 * Tests the settings dialog TFmHumanSet. Its pages load their values from registry keys, the save
 * button writes the current page back, and switching pages reloads a page from the stored values,
 * so unsaved edits are dropped. The card page stores a background picture path as soon as one is
 * picked, before any save. The tests also check that a saved page size reaches an open employee
 * browser through FrmHuman, and that the module registry can open the dialog on a chosen page.
 */
#include "core/modules/module_registry.h"
#include "employees/browser/frm_human.h"
#include "employees/employee_windows.h"
#include "employees/settings/fm_human_set.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "support/data_module_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;
using platform::Registry;

class HumanSetTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }

    // Each case needs a new dialog, because a dialog reads the registry when it is built.
    std::unique_ptr<TFmHumanSet> open() { return std::make_unique<TFmHumanSet>(); }

    // A picture file in the test folder.
    QString picture(const QString &name, QColor colour = Qt::red)
    {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = env.filePath(name);
        EXPECT_TRUE(image.save(file, "BMP"));
        return file;
    }

    static bool showsPicture(const QLabel *label) { return !label->pixmap().isNull(); }

    // Empties a spin box as a user deleting its text would.
    static void empty(QSpinBox *box)
    {
        auto *edit = box->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        edit->clear();
    }
};

TEST_F(HumanSetTest, LoadsTheEmployeePageFromTheSettings)
{
    struct Case {
        const char *pageSize; // nullptr: never written
        const char *autoNumbers;
        const char *next;
        int shownSize;
        bool checked;
        int shownNext;
    };
    // A page size below 1 or one that doesn't parse shows 50, and only "1" ticks the box. The next
    // number is read trimmed and unparsable text gives 0, so " 1200 " shows 1200 and "x" shows 0.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 50, false, 0},
        {"20", "1", " 1200 ", 20, true, 1200},
        {"0", "0", "", 50, false, 0},   // a size below 1 shows as 50
        {"abc", "2", "7", 50, false, 7}, // only "1" means automatic numbers
        {"-5", "1", "x", 50, true, 0},
    };
    for (const Case &c : cases) {
        // All three keys are removed for each case, so values from the case before cannot leak in.
        for (const char *name : {"humivsetp", "emautno", "emnobeg"})
            Registry::remove(QString::fromLatin1(name));
        if (c.pageSize)
            Registry::setValue(QStringLiteral("humivsetp"), QString::fromLatin1(c.pageSize));
        if (c.autoNumbers)
            Registry::setValue(QStringLiteral("emautno"), QString::fromLatin1(c.autoNumbers));
        if (c.next)
            Registry::setValue(QStringLiteral("emnobeg"), QString::fromLatin1(c.next));
        const auto w = open();
        // The dialog opens on the employee page, index 0, when no page is asked for.
        EXPECT_EQ(w->PC_Main->currentIndex(), 0);
        EXPECT_EQ(w->SE_Ivsetup->value(), c.shownSize) << c.pageSize;
        EXPECT_EQ(w->CHb_AllowAutoEmNo->isChecked(), c.checked) << c.autoNumbers;
        EXPECT_EQ(w->SE_AllowAutoEmNo->value(), c.shownNext) << c.next;
    }
}

TEST_F(HumanSetTest, SavingTheEmployeePage)
{
    Registry::setValue(QStringLiteral("emnobeg"), QStringLiteral("300"));
    auto w = open();
    // Automatic numbers off: the next number stays as it was.
    w->SE_Ivsetup->setValue(25);
    w->BtnSaveClick();
    EXPECT_EQ(Registry::value(QStringLiteral("humivsetp")), QStringLiteral("25"));
    EXPECT_EQ(Registry::value(QStringLiteral("emautno")), QStringLiteral("0"));
    EXPECT_EQ(Registry::value(QStringLiteral("emnobeg")), QStringLiteral("300"));

    w->CHb_AllowAutoEmNo->setChecked(true);
    w->SE_AllowAutoEmNo->setValue(1500);
    w->BtnSaveClick();
    EXPECT_EQ(Registry::value(QStringLiteral("emautno")), QStringLiteral("1"));
    EXPECT_EQ(Registry::value(QStringLiteral("emnobeg")), QStringLiteral("1500"));

    // An emptied number box stores and shows 0; an emptied page size the usual 50.
    empty(w->SE_AllowAutoEmNo);
    empty(w->SE_Ivsetup);
    w->BtnSaveClick();
    EXPECT_EQ(Registry::value(QStringLiteral("emnobeg")), QStringLiteral("0"));
    EXPECT_EQ(w->SE_AllowAutoEmNo->text(), QStringLiteral("0"));
    EXPECT_EQ(Registry::value(QStringLiteral("humivsetp")), QStringLiteral("50"));
    EXPECT_EQ(w->SE_Ivsetup->text(), QStringLiteral("50"));
    // The box refuses a size below 1.
    w->SE_Ivsetup->setValue(0);
    EXPECT_EQ(w->SE_Ivsetup->value(), 1);
}

TEST_F(HumanSetTest, ThePageSizeReachesTheOpenBrowserFromItsNextFill)
{
    auto w = open();
    w->SE_Ivsetup->setValue(20);
    // With FrmHuman null, saving only writes the registry.
    w->BtnSaveClick(); // no browser open: only the setting
    EXPECT_EQ(Registry::value(QStringLiteral("humivsetp")), QStringLiteral("20"));

    TFrmHuman browser;
    // The global points at the local browser and is reset at the end, so it never outlives the
    // browser.
    FrmHuman = &browser;
    browser.FormShow();
    ASSERT_EQ(browser.PageSize, 20);
    const int pageEnd = browser.PageEnd;
    w->SE_Ivsetup->setValue(30);
    w->BtnSaveClick();
    // PageSize changes at once while PageEnd stays, so the new size applies only from the
    // browser's next fill.
    EXPECT_EQ(browser.PageSize, 30);
    EXPECT_EQ(browser.PageEnd, pageEnd); // the page shown is not filled again
    FrmHuman = nullptr;
}

TEST_F(HumanSetTest, CompanyNameAndSwitchingPagesDiscardsUnsavedEdits)
{
    auto w = open();
    w->PC_Main->setCurrentIndex(TFmHumanSet::CompanyPage);
    EXPECT_EQ(w->Edt_MyCompanyName->text(), QString());
    w->Edt_MyCompanyName->setText(QStringLiteral("示例有限公司"));
    w->BtnSaveClick();
    EXPECT_EQ(Registry::value(QStringLiteral("mycompanyName")), QStringLiteral("示例有限公司"));

    w->Edt_MyCompanyName->setText(QStringLiteral("未保存"));
    // Leaving the company page drops its unsaved text. Coming back reloads the stored name, and
    // the employee page likewise shows the stored 40 instead of the unsaved 7.
    w->PC_Main->setCurrentIndex(TFmHumanSet::EmployeePage);
    w->SE_Ivsetup->setValue(40);
    w->BtnSaveClick();
    w->SE_Ivsetup->setValue(7);
    w->PC_Main->setCurrentIndex(TFmHumanSet::CompanyPage);
    EXPECT_EQ(w->Edt_MyCompanyName->text(), QStringLiteral("示例有限公司"));
    w->PC_Main->setCurrentIndex(TFmHumanSet::EmployeePage);
    EXPECT_EQ(w->SE_Ivsetup->value(), 40);
    EXPECT_EQ(Registry::value(QStringLiteral("humivsetp")), QStringLiteral("40"));
}

TEST_F(HumanSetTest, PickingABackgroundStoresItAtOnce)
{
    auto w = open();
    w->PC_Main->setCurrentIndex(TFmHumanSet::CardPage);
    const QString file = picture(QStringLiteral("横向.bmp"));
    dialogs.answerFile(file);
    // The file dialog opens in the program's Photo folder, and the chosen path is stored under
    // sfnpc105 at once, without a save.
    w->Img_bg105DblClick();
    EXPECT_EQ(dialogs.last().text, platform::ProgramFolder::file(QStringLiteral("Photo")));
    EXPECT_EQ(Registry::value(QStringLiteral("sfnpc105")), file);
    EXPECT_TRUE(showsPicture(w->Img_bg105));
    EXPECT_FALSE(showsPicture(w->Img_bg205));

    // Cancelled: nothing changes.
    dialogs.answerFile(QString());
    // A cancelled dialog gives an empty path, and the key is not created.
    w->Img_bg205DblClick();
    EXPECT_FALSE(Registry::contains(QStringLiteral("sfnpc205")));

    // A file that is no picture: stored all the same, with a message.
    const QString broken = env.filePath(QStringLiteral("broken.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    dialogs.answerFile(broken).answer(platform::Ok);
    // A file that is no picture is stored all the same; the error names it and no picture is
    // shown.
    w->Img_bg205DblClick();
    EXPECT_EQ(Registry::value(QStringLiteral("sfnpc205")), broken);
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("无法读取图片文件：") + broken);
    EXPECT_FALSE(showsPicture(w->Img_bg205));
}

TEST_F(HumanSetTest, OpensOnTheCardPageWithTheStoredPictures)
{
    Registry::setValue(QStringLiteral("sfnpc105"), picture(QStringLiteral("a.bmp")));
    // This path points at a file that doesn't exist.
    Registry::setValue(QStringLiteral("sfnpc205"), env.filePath(QStringLiteral("gone.bmp"))); // deleted since
    // Registers TFmHumanSet with the module registry so ShowModuleWindow can build it by name.
    RegisterEmployeeWindows();
    bool inspected = false;
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &w = dynamic_cast<TFmHumanSet &>(d);
        inspected = true;
        EXPECT_EQ(w.PC_Main->currentIndex(), TFmHumanSet::CardPage);
        EXPECT_TRUE(showsPicture(w.Img_bg105));
        EXPECT_FALSE(showsPicture(w.Img_bg205));
    });
    // The "Page" parameter 1 opens the card page, and the stored pictures are loaded for it.
    ShowModuleWindow(QStringLiteral("TFmHumanSet"), QStringLiteral("设置"), ShowMode::ModalNew,
                     {{QStringLiteral("Page"), 1}});
    EXPECT_TRUE(inspected);
    // Only the modal window itself is seen: unlike a picked file that is no picture, a missing
    // stored file raises no message.
    EXPECT_EQ(dialogs.seen().size(), 1u); // no message for the missing file
}

} // namespace
