/*
 * Tests the employee photo window. A single shared window, held through FmShowPicture, follows the
 * employee the browser points at, loads the photo bytes from the employee table and falls back to
 * its no-photo picture. It keeps its place, size and stretch mode in registry values across
 * reopenings. The fixture opens the test database, adds five employees covering no photo, a JPEG,
 * a bitmap, a type without bytes and bytes that are no picture, and swaps the browser's
 * photo-option hook for a counter. Tests open the window through ShowEmployeePhotoWindow or
 * ShowImportHelpPicture, script dialog answers in advance and flush deferred deletes so that a
 * closed window is really gone.
 */
#include "core/datamodule/dm_hrms.h"
#include "employees/photo/fm_show_picture.h"
#include "platform/registry.h"
#include "support/data_module_fixture.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <gtest/gtest.h>
#include <optional>

using namespace testing_support;
using platform::Registry;

namespace {

// Encodes a filled image in the given format, for example a 40×30 red JPEG for employee 2, so
// tests can check the shown size and pixel colour.
QByteArray pictureBytes(const char *format, QColor colour, QSize size = QSize(6, 4))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Turns the label's pixmap into an image so pixel colours and whole pictures can be compared.
QImage shown(const QLabel *picture)
{
    return picture->pixmap().toImage();
}

// Closing the window leads to a deferred delete; delivering those events is what makes
// FmShowPicture null afterwards.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// DataModuleTest supplies dm(), the scripted dialogs and the test folder env used throughout.
class PhotoWindowTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        addEmployee(1, "张三", QString(), QByteArray());
        // Employee 2 has the type in upper case while employees 4 and 5 use lower case, so the
        // loader is run on both spellings.
        addEmployee(2, "李四", "JPG", pictureBytes("JPG", Qt::red, QSize(40, 30)));
        addEmployee(3, "王五", "bmp", pictureBytes("BMP", Qt::blue));
        addEmployee(4, "赵六", "jpg", QByteArray());
        addEmployee(5, "钱七", "jpg", QByteArray("no picture here"));
        // Stands in for the browser's switch, so closing can be counted without a browser. The
        // lambda captures this, which is why TearDown clears it.
        TFmShowPicture::BrowserPhotoOptionOff = [this] { ++photoOptionOffCalls; };
    }
    void TearDown() override
    {
        // Pending deletes go first, so a window already closed is gone and only a window still
        // open is deleted here.
        flushDeletes();
        if (FmShowPicture)
            delete FmShowPicture.data();
        TFmShowPicture::BrowserPhotoOptionOff = nullptr;
    }

    void addEmployee(int id, const QString &name, const QString &type, const QByteArray &photo)
    {
        // A null QByteArray becomes a SQL NULL through an invalid QVariant, which is how employees
        // 1 and 4 get no photo.
        dm().ADOConnectionHrms.execute(
            "INSERT INTO sthrEmployee (iEmplyID,sName,iflag,sPhotoType,gPhoto) VALUES (:id,:n,2,:t,:p)",
            {{"id", id}, {"n", name}, {"t", type}, {"p", photo.isNull() ? QVariant() : QVariant(photo)}});
    }

    // The window as the browser opens it.
    TFmShowPicture *openFor(int emplyId, const QString &name = QStringLiteral("李四"))
    {
        // Opens the shared window or reuses it, then returns whatever FmShowPicture holds.
        ShowEmployeePhotoWindow(nullptr, emplyId, name);
        return FmShowPicture.data();
    }

    void closeWindow()
    {
        // Closing must end in destruction: after the flush the shared pointer has to be null.
        FmShowPicture->close();
        flushDeletes();
        ASSERT_TRUE(FmShowPicture.isNull());
    }

    // Counts the calls of the photo-option hook made when windows close.
    int photoOptionOffCalls = 0;
};

TEST_F(PhotoWindowTest, IsTheSmallStayOnTopWindowOfTheDesign)
{
    TFmShowPicture window;
    EXPECT_EQ(window.windowTitle(), "点击鼠标右键可操作显示");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.size(), QSize(235, 315));
    EXPECT_EQ(window.Lbl_EmName->text(), "无");
    EXPECT_FALSE(window.Img_bak->pixmap().isNull());
    // A fresh window follows no employee, so its tag is 0.
    EXPECT_FALSE(window.isStretched());
    EXPECT_EQ(window.tag(), 0);
    QStringList entries;
    // Only visible, non-separator actions count, so hidden menu entries don't change the expected
    // list.
    for (QAction *action : window.PM_Main->actions())
        if (!action->isSeparator() && action->isVisible())
            entries << action->text();
    EXPECT_EQ(entries, QStringList({"保存图片", "图片自动填充", "按原图大小显示", "恢复默认设置"}));
    EXPECT_EQ(window.Img_Main->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(PhotoWindowTest, ShowsThePhotoOfTheEmployeeItFollows)
{
    TFmShowPicture *window = openFor(2);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The tag holds the employee id the window follows.
    EXPECT_EQ(window->tag(), 2);
    EXPECT_EQ(window->Lbl_EmName->text(), "李四");
    EXPECT_EQ(window->Img_Main->pixmap().size(), QSize(40, 30));

    // The browser moves on: the same window follows.
    ShowEmployeePhotoWindow(nullptr, 3, "王五");
    // The browser's next employee reuses the same window object and does not open a second one.
    EXPECT_EQ(FmShowPicture.data(), window);
    EXPECT_EQ(window->tag(), 3);
    EXPECT_EQ(window->Lbl_EmName->text(), "王五");
    EXPECT_EQ(shown(window->Img_Main).pixelColor(0, 0), QColor(Qt::blue));

    // No photo: the no-photo picture, not an empty window.
    ShowEmployeePhotoWindow(nullptr, 1, "张三");
    // Employee 1 has neither type nor bytes, so the main picture becomes a copy of the no-photo
    // picture Img_bak.
    EXPECT_EQ(shown(window->Img_Main), shown(window->Img_bak));

    // A type without bytes clears the picture, without a word.
    ShowEmployeePhotoWindow(nullptr, 4, "赵六");
    // Employee 4 has a type but NULL bytes, which clears the picture and shows no message.
    EXPECT_TRUE(window->Img_Main->pixmap().isNull());
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(PhotoWindowTest, BrokenPhotoBytesAreToldAndThePictureStays)
{
    TFmShowPicture *window = openFor(3);
    dialogs.answer(platform::Ok);
    // Loads employee 5, whose bytes are no picture, into the window showing employee 3. An error
    // box is shown and employee 3's blue picture stays.
    window->LoadPhotoToImage(5, window->Img_Main);
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "无法显示该员工的照片！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_EQ(shown(window->Img_Main).pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(PhotoWindowTest, HelpModeShowsTheImportPictureModally)
{
    // The help picture is read from a fixed relative path under the test folder.
    QDir(env.folder()).mkpath("calventoweb/images");
    QFile file(env.filePath("calventoweb/images/selfinphelp.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pictureBytes("JPG", Qt::green, QSize(50, 20)));
    file.close();

    QString caption;
    QSize pictureSize;
    // The callback runs while the modal window is up. It shows the window so its title and picture
    // can be read before the window returns Accepted.
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &dialog) {
        dialog.show();
        caption = dialog.windowTitle();
        pictureSize = static_cast<TFmShowPicture &>(dialog).Img_Main->pixmap().size();
    });
    ShowImportHelpPicture();
    EXPECT_EQ(caption, "自定义信息导入说明");
    EXPECT_EQ(pictureSize, QSize(50, 20));
    flushDeletes();
    // The help window is its own modal instance: after the flush no shared window is left, and
    // closing it never calls the photo-option hook.
    EXPECT_TRUE(FmShowPicture.isNull());
    EXPECT_EQ(photoOptionOffCalls, 0);
}

TEST_F(PhotoWindowTest, AMissingHelpPictureIsToldAndLeavesTheWindowEmpty)
{
    bool empty = false;
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &dialog) {
        // The missing-picture box appears while the window is shown, so its answer must be queued
        // inside the callback before show().
        dialogs.answer(platform::Ok);
        dialog.show();
        empty = static_cast<TFmShowPicture &>(dialog).Img_Main->pixmap().isNull();
    });
    ShowImportHelpPicture();
    EXPECT_TRUE(empty);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "没有找到图片");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
}

TEST_F(PhotoWindowTest, PlaceSizeAndStretchingComeBackAfterReopening)
{
    TFmShowPicture *window = openFor(2);
    // move(140, 90) is stored as sptop 90 and spleft 140; the size goes to spheight and spwidth,
    // and stretching to spstretch as "1".
    window->move(140, 90);
    window->resize(260, 330);
    window->PM_StretchClick();
    closeWindow();
    EXPECT_EQ(Registry::value("sptop"), "90");
    EXPECT_EQ(Registry::value("spleft"), "140");
    EXPECT_EQ(Registry::value("spheight"), "330");
    EXPECT_EQ(Registry::value("spwidth"), "260");
    EXPECT_EQ(Registry::value("spstretch"), "1");

    window = openFor(2);
    EXPECT_EQ(window->pos(), QPoint(140, 90));
    EXPECT_EQ(window->size(), QSize(260, 330));
    EXPECT_TRUE(window->isStretched());
    EXPECT_TRUE(window->Img_Main->hasScaledContents());
    // Switching back to original size clears stretching, so the next close stores "0" and the next
    // opening is not stretched.
    window->PM_OriginalSizeClick();
    EXPECT_FALSE(window->isStretched());
    closeWindow();
    EXPECT_EQ(Registry::value("spstretch"), "0");
    EXPECT_FALSE(openFor(2)->isStretched());
}

TEST_F(PhotoWindowTest, StoredValuesThatAreNoWholeNumbersAreIgnoredByPairs)
{
    // Key order matches the values in each case: top, left, height, width, stretch.
    const QStringList names{"sptop", "spleft", "spheight", "spwidth", "spstretch"};
    auto store = [&](const QStringList &values) {
        for (int i = 0; i < names.size(); ++i) {
            if (values[i] == "-")
                Registry::remove(names[i]);
            else
                Registry::setValue(names[i], values[i]);
        }
    };
    // With every key removed, the window takes its design place and size, which serve as the
    // fallback for each case.
    store({"-", "-", "-", "-", "-"});
    QPoint designPos;
    QSize designSize;
    {
        TFmShowPicture window;
        window.show();
        designPos = window.pos();
        designSize = window.size();
    }
    ASSERT_EQ(designSize, QSize(235, 315));

    struct Case {
        QStringList values; // top, left, height, width, stretch; "-" leaves one out
        std::optional<QPoint> pos;
        std::optional<QSize> size;
        bool stretched;
    };
    // Top with left and height with width are applied only as pairs, and only when both values are
    // whole numbers. Surrounding spaces are allowed, as " 70 " shows, and only "1" turns
    // stretching on. In the second case left is missing, so no position is applied and "yes"
    // leaves stretching off. In the third case a value that is no whole number drops the pair it
    // belongs to.
    const QList<Case> cases = {
        {{"50", "60", "200", "180", "1"}, QPoint(60, 50), QSize(180, 200), true},
        {{"50", "-", "200", "-", "yes"}, {}, {}, false},
        {{"5O", "60", "200.5", "180", "0"}, {}, {}, false},
        {{" 70 ", "80", "", "180", "-"}, QPoint(80, 70), {}, false},
    };
    for (const Case &c : cases) {
        store(c.values);
        // Each case builds a new window, which reads the stored values when shown.
        TFmShowPicture window;
        window.show();
        const std::string values = c.values.join(",").toStdString();
        EXPECT_EQ(window.pos(), c.pos.value_or(designPos)) << values;
        EXPECT_EQ(window.size(), c.size.value_or(designSize)) << values;
        EXPECT_EQ(window.isStretched(), c.stretched) << values;
    }
}

TEST_F(PhotoWindowTest, DefaultSettingsPutTheWindowBack)
{
    TFmShowPicture *window = openFor(2);
    window->move(10, 20);
    window->resize(400, 500);
    window->PM_StretchClick();
    window->PM_Defaults->trigger();
    // Default settings move the window to (300, 100), size it 215×315 and turn stretching off,
    // whatever was set before.
    EXPECT_EQ(window->pos(), QPoint(300, 100));
    EXPECT_EQ(window->size(), QSize(215, 315));
    EXPECT_FALSE(window->isStretched());
}

TEST_F(PhotoWindowTest, SavesTheShownPictureAsARealBitmap)
{
    TFmShowPicture *window = openFor(2, "李四");
    const QString bmp = env.filePath("photo.BMP");
    // Saving asks a Yes/No question naming the employee, then opens a file dialog that proposes
    // the name with ".bmp".
    dialogs.answer(platform::Yes).answerFile(bmp);
    window->PM_SavePicture->trigger();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.seen()[0].caption, "提示");
    EXPECT_EQ(dialogs.seen()[0].text, "是否另存 【李四】,保存？");
    EXPECT_EQ(dialogs.seen()[0].buttons, platform::Yes | platform::No);
    EXPECT_EQ(dialogs.seen()[1].kind, SeenDialog::File);
    EXPECT_EQ(dialogs.seen()[1].text, "李四.bmp");
    // The photo is stored as JPEG; the file is a bitmap all the same.
    QImageReader reader(bmp);
    // QImageReader detects the format from the contents, so this proves a bitmap was written even
    // though the stored photo is JPEG.
    EXPECT_EQ(reader.format(), "bmp");
    EXPECT_EQ(reader.read().size(), QSize(40, 30));
}

TEST_F(PhotoWindowTest, SavingWritesNothingForEmfOrNo)
{
    TFmShowPicture *window = openFor(2);
    const QString emf = env.filePath("photo.emf");
    // A ".emf" name is refused with a message and nothing is written; Ok answers that message.
    dialogs.answer(platform::Yes).answerFile(emf).answer(platform::Ok);
    window->PM_SavePictureClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "不能保存为EMF格式的图片，请使用.bmp文件名");
    EXPECT_FALSE(QFile::exists(emf));

    const auto before = dialogs.seen().size();
    dialogs.answer(platform::No);
    window->PM_SavePictureClick();
    // After No only the question is seen and no file dialog follows.
    EXPECT_EQ(dialogs.seen().size(), before + 1); // no file dialog after No

    dialogs.answer(platform::Yes).answerFile(QString()); // the file dialog cancelled
    window->PM_SavePictureClick();
    // After all three attempts, neither a bitmap nor an EMF file exists in the folder.
    EXPECT_EQ(QDir(env.folder()).entryList({"*.bmp", "*.emf"}, QDir::Files), QStringList());
}

TEST_F(PhotoWindowTest, ClosingSwitchesTheBrowsersPhotoOptionOffOnlyForAnEmployee)
{
    openFor(2);
    closeWindow();
    // Closing a window that follows an employee switches the browser's photo option off exactly
    // once.
    EXPECT_EQ(photoOptionOffCalls, 1);

    for (int tag : {-1, 0}) {
        auto *window = new TFmShowPicture;
        FmShowPicture = window;
        // The test sets the tag through the picture label's "tag" property: -1 is the help mode
        // and 0 follows no employee.
        window->Img_Main->setProperty("tag", tag);
        if (tag == -1)
            dialogs.answer(platform::Ok); // no help picture in this folder
        window->show();
        closeWindow();
    }
    // Neither help mode nor an empty window calls the hook, and the place stored by the first
    // close remains.
    EXPECT_EQ(photoOptionOffCalls, 1);
    EXPECT_TRUE(Registry::contains("sptop"));
}

} // namespace
