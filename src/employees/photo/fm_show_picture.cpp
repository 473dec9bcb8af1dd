/*
 * Shows one floating window with either an employee's photo or an import help picture, chosen by
 * the integer "tag" property on Img_Main: a positive value is an employee id, -1 is the help
 * picture and 0 is nothing. ShowEmployeePhotoWindow and ShowImportHelpPicture create or reuse the
 * window through FmShowPicture and set the tag before it is shown. FormShow then restores
 * position, size and stretch from the registry and loads the picture. Closing, whether by a close
 * event or by done, runs FormClose once, which writes those settings back and, for an employee
 * photo, calls BrowserPhotoOptionOff.
 */
#include "employees/photo/fm_show_picture.h"

#include "core/datamodule/dm_hrms.h"
#include "core/photo/employee_photo.h"
#include "platform/ui/guarded_slot.h"
#include "employees/photo/no_photo_picture.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/program_folder.h"
#include "platform/registry.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <optional>
#include <utility>

// A callback run from FormClose only when the window was showing an employee photo, and only if it
// has been set.
std::function<void()> TFmShowPicture::BrowserPhotoOptionOff;

namespace {

// Registry keys for the window's top, left, height, width and stretch setting; FormClose writes
// them and restoreGeometry reads them back.
const QString kTop = QStringLiteral("sptop");
const QString kLeft = QStringLiteral("spleft");
const QString kHeight = QStringLiteral("spheight");
const QString kWidth = QStringLiteral("spwidth");
const QString kStretch = QStringLiteral("spstretch");

const QString kHelpPicture = QStringLiteral("calventoweb/images/selfinphelp.jpg");

// Both values of a pair, when both are stored as whole numbers.
std::optional<std::pair<int, int>> storedPair(const QString &first, const QString &second)
{
    // A pair is used only as a whole: if either key is missing, or either trimmed value is not an
    // integer, nothing is applied, so a stored top without a left leaves the position unchanged.
    if (!platform::Registry::contains(first) || !platform::Registry::contains(second))
        return std::nullopt;
    bool firstOk = false, secondOk = false;
    const int a = platform::Registry::value(first).trimmed().toInt(&firstOk);
    const int b = platform::Registry::value(second).trimmed().toInt(&secondOk);
    if (!firstOk || !secondOk)
        return std::nullopt;
    return std::make_pair(a, b);
}

} // namespace

TFmShowPicture::TFmShowPicture(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FmShowPicture"));
    // Closing deletes the dialog, which is why ShowImportHelpPicture holds it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("点击鼠标右键可操作显示"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(235, 315);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Img_Main = new QLabel(this);
    Img_Main->setObjectName(QStringLiteral("Img_Main"));
    Img_Main->setAlignment(Qt::AlignCenter);
    // The window keeps its own size whatever the picture's.
    Img_Main->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Img_Main->setMinimumSize(1, 1);
    Img_Main->setToolTip(QStringLiteral("点击鼠标右键可以操作图片，用鼠标可以调整图片框大小"));
    // The tag selects what FormShow loads; 0 leaves the window blank until a caller sets an id or
    // -1.
    Img_Main->setProperty("tag", 0);
    Img_Main->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Img_Main);

    // Img_bak is never shown; its pixmap is passed to showEmployeePhoto on every photo load.
    Img_bak = new QLabel(this);
    Img_bak->setObjectName(QStringLiteral("Img_bak"));
    Img_bak->setPixmap(noPhotoPicture());
    Img_bak->hide();
    // Lbl_EmName stays hidden and only supplies the name for the save prompt and the default file
    // name.
    Lbl_EmName = new QLabel(QStringLiteral("无"), this);
    Lbl_EmName->setObjectName(QStringLiteral("Lbl_EmName"));
    Lbl_EmName->hide();

    PM_Main = new QMenu(this);
    PM_Main->setObjectName(QStringLiteral("PM_Main"));
    PM_SavePicture = PM_Main->addAction(QStringLiteral("保存图片"));
    PM_SavePicture->setObjectName(QStringLiteral("PM_SavePicture"));
    PM_Main->addSeparator();
    PM_Stretch = PM_Main->addAction(QStringLiteral("图片自动填充"));
    PM_Stretch->setObjectName(QStringLiteral("PM_Stretch"));
    PM_OriginalSize = PM_Main->addAction(QStringLiteral("按原图大小显示"));
    PM_OriginalSize->setObjectName(QStringLiteral("PM_OriginalSize"));
    PM_Main->addSeparator();
    PM_Defaults = PM_Main->addAction(QStringLiteral("恢复默认设置"));
    PM_Defaults->setObjectName(QStringLiteral("PM_Defaults"));
    PM_Print = PM_Main->addAction(QStringLiteral("打印图片"));
    PM_Print->setObjectName(QStringLiteral("PM_Print"));
    PM_Print->setVisible(false);

    // customContextMenuRequested gives a position local to the widget, so it is mapped to screen
    // coordinates before the menu pops up.
    connect(Img_Main, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PM_Main->popup(Img_Main->mapToGlobal(at)); });
    connect(PM_SavePicture, &QAction::triggered, this, GuardedSlot(this, [this] { PM_SavePictureClick(); }));
    connect(PM_Stretch, &QAction::triggered, this, GuardedSlot(this, [this] { PM_StretchClick(); }));
    connect(PM_OriginalSize, &QAction::triggered, this, GuardedSlot(this, [this] { PM_OriginalSizeClick(); }));
    connect(PM_Defaults, &QAction::triggered, this, GuardedSlot(this, [this] { PM_DefaultsClick(); }));
}

int TFmShowPicture::tag() const
{
    return Img_Main->property("tag").toInt();
}

bool TFmShowPicture::isStretched() const
{
    return Img_Main->hasScaledContents();
}

void TFmShowPicture::setStretched(bool stretched)
{
    // Stretched fills the control without keeping proportions; otherwise
    // the picture is centred at its own size.
    Img_Main->setScaledContents(stretched);
}

void TFmShowPicture::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; only a show requested by code reloads the geometry and the picture.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TFmShowPicture::closeEvent(QCloseEvent *event)
{
    closeOnce();
    QDialog::closeEvent(event);
}

void TFmShowPicture::done(int result)
{
    // Escape and a modal run's end hide the dialog without a close event.
    closeOnce();
    QDialog::done(result);
}

void TFmShowPicture::closeOnce()
{
    // m_closed is never cleared, so a close after done, as in ShowImportHelpPicture, neither saves
    // the settings again nor fires the callback a second time.
    if (m_closed)
        return;
    m_closed = true;
    RunGuarded([this] { FormClose(); });
}

void TFmShowPicture::restoreGeometry()
{
    // Values are stored as top then left, but move takes x then y, so left goes first; in the same
    // way, resize takes width before height.
    if (const auto topLeft = storedPair(kTop, kLeft)) {
        const auto [top, left] = *topLeft;
        move(left, top);
    }
    if (const auto heightWidth = storedPair(kHeight, kWidth)) {
        const auto [height, width] = *heightWidth;
        resize(width, height);
    }
    // Only the exact text "1" turns stretching on; any other stored value turns it off, and a
    // missing key keeps the current setting.
    if (platform::Registry::contains(kStretch))
        setStretched(platform::Registry::value(kStretch) == QStringLiteral("1"));
}

void TFmShowPicture::FormShow()
{
    restoreGeometry();
    const int mode = tag();
    // The busy cursor lasts only for the photo load. A tag of -1 shows the help picture without
    // it, and 0 loads nothing, though the geometry is still restored.
    if (mode > 0) {
        platform::BusyCursor hourglass;
        LoadPhotoToImage(mode, Img_Main);
    } else if (mode == -1) {
        showHelpPicture();
    }
}

void TFmShowPicture::showHelpPicture()
{
    setWindowTitle(QStringLiteral("自定义信息导入说明"));
    const QString file = platform::ProgramFolder::file(kHelpPicture);
    // A missing file and an unreadable one both end as a null image with the same error box, and
    // the window stays blank.
    const QImage picture = QFileInfo::exists(file) ? QImage(file) : QImage();
    if (picture.isNull()) {
        platform::dialogs().message({QStringLiteral("错误"), QStringLiteral("没有找到图片"),
                                     platform::DialogIcon::Error, platform::Ok, platform::NoButton});
        return;
    }
    Img_Main->setPixmap(QPixmap::fromImage(picture));
}

void TFmShowPicture::LoadPhotoToImage(int emplyId, QLabel *picture)
{
    showEmployeePhoto(DMhrms->ADOQueryHrm2, emplyId, picture, Img_bak->pixmap());
}

void TFmShowPicture::FormClose()
{
    // Top is saved from y() and left from x(), matching the order in which restoreGeometry reads
    // them back.
    platform::Registry::setValue(kTop, QString::number(y()));
    platform::Registry::setValue(kLeft, QString::number(x()));
    platform::Registry::setValue(kHeight, QString::number(height()));
    platform::Registry::setValue(kWidth, QString::number(width()));
    platform::Registry::setValue(kStretch, isStretched() ? QStringLiteral("1") : QStringLiteral("0"));
    // Only an employee photo fires the callback and resets the tag to 0; the help window keeps its
    // -1.
    if (tag() > 0) {
        if (BrowserPhotoOptionOff)
            BrowserPhotoOptionOff();
        Img_Main->setProperty("tag", 0);
    }
}

void TFmShowPicture::PM_StretchClick()
{
    setStretched(true);
}

void TFmShowPicture::PM_OriginalSizeClick()
{
    setStretched(false);
}

void TFmShowPicture::PM_DefaultsClick()
{
    // Only the live window changes here; the registry receives these values at the next close.
    resize(215, 315);
    move(300, 100);
    setStretched(false);
}

void TFmShowPicture::PM_SavePictureClick()
{
    const QString name = Lbl_EmName->text();
    if (platform::ask(QStringLiteral("提示"), QStringLiteral("是否另存 【") + name + QStringLiteral("】,保存？"),
                      platform::DialogIcon::Question, platform::Yes | platform::No)
        != platform::Yes)
        return;
    // The offered file name is the employee's name plus .bmp.
    const QString fileName = DMhrms->SavePictureDialog1Execute(name + QStringLiteral(".bmp"));
    // An empty name means the save dialog was dismissed. Any suffix other than emf or bmp,
    // including none, saves nothing and shows no message.
    if (fileName.isEmpty())
        return;
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QStringLiteral("emf")) {
        // The dialog accepts ".emf", but there is no EMF writer here.
        platform::notice(QStringLiteral("提示"), QStringLiteral("不能保存为EMF格式的图片，请使用.bmp文件名"),
                         platform::DialogIcon::Information);
        return;
    }
    if (suffix == QStringLiteral("bmp"))
        savePicture(fileName);
}

void TFmShowPicture::savePicture(const QString &fileName)
{
    bool saved = false;
    {
        // The busy cursor exists only inside this block, so it is back to normal before the error
        // notice appears. A null pixmap, as when no picture has loaded, counts as a failed save.
        platform::BusyCursor hourglass;
        const QPixmap shown = Img_Main->pixmap();
        // Always a real bitmap file, whatever format the photo is stored in.
        saved = !shown.isNull() && shown.toImage().save(fileName, "BMP");
    }
    if (!saved)
        platform::notice(QStringLiteral("错误"), QStringLiteral("保存图片失败：") + fileName,
                         platform::DialogIcon::Error);
}

void ShowEmployeePhotoWindow(QWidget *owner, int emplyId, const QString &emplyName)
{
    if (FmShowPicture && FmShowPicture->tag() == -1)
        return; // the help picture is up modally
    // A new window loads its photo through the show event and FormShow, so the tag and name must
    // be set before show(). An existing window gets no show event, so it reloads the photo
    // directly and does not reread its geometry.
    if (!FmShowPicture) {
        FmShowPicture = new TFmShowPicture(owner);
        FmShowPicture->Img_Main->setProperty("tag", emplyId);
        FmShowPicture->Lbl_EmName->setText(emplyName);
        FmShowPicture->show();
        return;
    }
    FmShowPicture->Img_Main->setProperty("tag", emplyId);
    FmShowPicture->Lbl_EmName->setText(emplyName);
    FmShowPicture->LoadPhotoToImage(emplyId, FmShowPicture->Img_Main);
}

void ShowImportHelpPicture()
{
    // Closing the open photo window first saves its settings and fires the callback for a photo,
    // and delete-on-close then disposes of it before the help window takes its place.
    if (FmShowPicture)
        FmShowPicture->close();
    // The QPointer becomes null if the dialog is deleted during the modal run, so the close
    // afterwards only touches a live window; closeOnce keeps FormClose from running twice when
    // done has already run it.
    QPointer<TFmShowPicture> window = new TFmShowPicture(nullptr);
    FmShowPicture = window;
    window->Img_Main->setProperty("tag", -1);
    platform::dialogs().runModal(*window);
    if (window)
        window->close();
}
