/*
 * Builds a three-tab settings dialog whose pages are filled from the registry through
 * PC_MainChange, both when it is built and on every tab switch, so a page always shows the stored
 * values. BtnSaveClick writes only the page that is current. The two card-background thumbnails
 * have no click signal of their own, so the dialog filters their double clicks and stores a chosen
 * picture at once. Saving the page size also pushes it into the open employee browser, and
 * picDlgInitialDir keeps the picture dialog's starting folder across choices.
 */
#include "employees/settings/fm_human_set.h"

#include "employees/browser/employee_page.h"
#include "employees/browser/frm_human.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

// Registry value names; every value is stored and read back as a string.
const QString kPageSize = QStringLiteral("humivsetp");
const QString kAutoNumbers = QStringLiteral("emautno");
const QString kNextNumber = QStringLiteral("emnobeg");
const QString kLandscapeBackground = QStringLiteral("sfnpc105");
const QString kPortraitBackground = QStringLiteral("sfnpc205");
const QString kCompanyName = QStringLiteral("mycompanyName");

// Builds a fixed-size thumbnail that stretches any picture to its box; double clicks reach the
// dialog only through the event filter that the constructor installs.
QLabel *thumbnail(QWidget *parent, const char *name, QSize size)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(size);
    label->setScaledContents(true);
    label->setFrameShape(QFrame::Box);
    label->setToolTip(QStringLiteral("双击更换图片"));
    return label;
}

// Shows the picture of the file in the thumbnail; false when it cannot be read.
bool showPicture(QLabel *label, const QString &file)
{
    // A file that cannot be decoded gives a null image, and the label is then cleared rather than
    // left showing the previous picture.
    QImageReader reader(file);
    const QImage image = reader.read();
    label->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    return !image.isNull();
}

// The spin box's text as the user left it: an emptied box reads as empty,
// not as its last valid value.
QString boxText(const QSpinBox *box) { return box->cleanText().trimmed(); }

} // namespace

TFmHumanSet::TFmHumanSet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmHumanSet"));
    setWindowTitle(QStringLiteral("设置"));

    PC_Main = new QTabWidget(this);
    PC_Main->setObjectName(QStringLiteral("PC_Main"));
    PC_Main->setDocumentMode(true);

    auto *employeePage = new QWidget(PC_Main);
    SE_Ivsetup = new QSpinBox(employeePage);
    SE_Ivsetup->setObjectName(QStringLiteral("SE_Ivsetup"));
    // The page size is at least 1, and any whole number up to int's maximum can be shown.
    SE_Ivsetup->setRange(1, std::numeric_limits<int>::max());
    SE_Ivsetup->setValue(50);
    CHb_AllowAutoEmNo = new QCheckBox(QStringLiteral("启动人员档案自定义起始编号"), employeePage);
    CHb_AllowAutoEmNo->setObjectName(QStringLiteral("CHb_AllowAutoEmNo"));
    SE_AllowAutoEmNo = new QSpinBox(employeePage);
    SE_AllowAutoEmNo->setObjectName(QStringLiteral("SE_AllowAutoEmNo"));
    // Employee numbers may start from 0.
    SE_AllowAutoEmNo->setRange(0, std::numeric_limits<int>::max());
    auto *employeeGrid = new QGridLayout(employeePage);
    employeeGrid->addWidget(new QLabel(QStringLiteral("人员档案查看分屏数(每页显示人数)："), employeePage), 0, 0);
    employeeGrid->addWidget(SE_Ivsetup, 0, 1);
    employeeGrid->addWidget(CHb_AllowAutoEmNo, 1, 0);
    employeeGrid->addWidget(SE_AllowAutoEmNo, 1, 1);
    // The extra stretch row and column keep the controls packed at the top left as the dialog
    // grows.
    employeeGrid->setRowStretch(2, 1);
    employeeGrid->setColumnStretch(2, 1);
    PC_Main->addTab(employeePage, QStringLiteral("有关人事档案"));

    auto *cardPage = new QWidget(PC_Main);
    Img_bg105 = thumbnail(cardPage, "Img_bg105", QSize(151, 99));
    Img_bg205 = thumbnail(cardPage, "Img_bg205", QSize(99, 121));
    // The dialog watches the thumbnails so eventFilter can turn their double clicks into picture
    // choices.
    Img_bg105->installEventFilter(this);
    Img_bg205->installEventFilter(this);
    auto *cardLayout = new QVBoxLayout(cardPage);
    cardLayout->addWidget(
        new QLabel(QStringLiteral("缩图(双击更换图片)：横向背景图片     纵向背景样式"), cardPage));
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(Img_bg105, 0, Qt::AlignTop);
    pictures->addSpacing(24);
    pictures->addWidget(Img_bg205, 0, Qt::AlignTop);
    pictures->addStretch();
    cardLayout->addLayout(pictures);
    cardLayout->addStretch();
    PC_Main->addTab(cardPage, QStringLiteral("打印工作证背景"));

    auto *companyPage = new QWidget(PC_Main);
    Edt_MyCompanyName = new QLineEdit(companyPage);
    Edt_MyCompanyName->setObjectName(QStringLiteral("Edt_MyCompanyName"));
    auto *companyGrid = new QGridLayout(companyPage);
    companyGrid->addWidget(new QLabel(QStringLiteral("单位名称："), companyPage), 0, 0);
    companyGrid->addWidget(Edt_MyCompanyName, 0, 1);
    companyGrid->addWidget(new QLabel(QStringLiteral("(此处填写单位主要用于人员档案打印等)"), companyPage), 1, 1);
    companyGrid->setRowStretch(2, 1);
    PC_Main->addTab(companyPage, QStringLiteral("本单位名称"));

    BtnSave = new QPushButton(QStringLiteral("保存"), this);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnClose = new QPushButton(QStringLiteral("关闭"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnSave);
    buttons->addWidget(BtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PC_Main);
    layout->addLayout(buttons);
    resize(460, 260);

    // Adding the first tab already made page 0 current before currentChanged was connected below,
    // so the first page is loaded here by hand, under the same guard as the connected handlers.
    RunGuarded([this] { PC_MainChange(PC_Main->currentIndex()); });
    connect(PC_Main, &QTabWidget::currentChanged, this, GuardedSlot(this, &TFmHumanSet::PC_MainChange));
    connect(BtnSave, &QPushButton::clicked, this, GuardedSlot(this, &TFmHumanSet::BtnSaveClick));
    connect(BtnClose, &QPushButton::clicked, this, GuardedSlot(this, &TFmHumanSet::BtnCloseClick));
}

// When no page size is stored, the box keeps the value the constructor gave it.
void TFmHumanSet::LoadSettings()
{
    // A stored size that is no whole number from 1 is the browser's 50.
    if (platform::Registry::contains(kPageSize))
        SE_Ivsetup->setValue(employee_page::pageSizeFrom(platform::Registry::value(kPageSize)));
    // Any stored value other than exactly "1" leaves the box unchecked, including a missing one.
    CHb_AllowAutoEmNo->setChecked(platform::Registry::value(kAutoNumbers) == QLatin1String("1"));
    // A blank stored number shows 0. A non-number also gives 0 through toInt, and a negative
    // number is clamped to 0 by the box's range.
    QString next = platform::Registry::value(kNextNumber).trimmed();
    if (next.isEmpty())
        next = QStringLiteral("0");
    SE_AllowAutoEmNo->setValue(next.toInt());
}

void TFmHumanSet::SaveSettings()
{
    // The size is taken from the box's text rather than its value, run through pageSizeFrom, and
    // written back into the box, so the box and the registry end up holding the same number.
    const int pageSize = employee_page::pageSizeFrom(boxText(SE_Ivsetup));
    SE_Ivsetup->setValue(pageSize);
    WriteRegValue(kPageSize, QString::number(pageSize));
    // With the check box cleared, only the flag is written; the stored next number is left as it
    // was.
    if (CHb_AllowAutoEmNo->isChecked()) {
        WriteRegValue(kAutoNumbers, QStringLiteral("1"));
        // An emptied box is set to 0, which it then shows.
        const int next = boxText(SE_AllowAutoEmNo).isEmpty() ? 0 : SE_AllowAutoEmNo->value();
        SE_AllowAutoEmNo->setValue(next);
        WriteRegValue(kNextNumber, QString::number(next));
    } else {
        WriteRegValue(kAutoNumbers, QStringLiteral("0"));
    }
    // The open browser takes the size from its next fill on.
    if (FrmHuman)
        FrmHuman->PageSize = pageSize;
}

void TFmHumanSet::LoadCardBackgrounds()
{
    // Each thumbnail is cleared first, so a missing setting or a vanished file leaves it empty
    // instead of showing the old picture.
    const auto load = [](QLabel *label, const QString &valueName) {
        const QString file = platform::Registry::value(valueName);
        label->setPixmap(QPixmap());
        if (!file.isEmpty() && QFileInfo::exists(file))
            showPicture(label, file);
    };
    load(Img_bg205, kPortraitBackground);
    load(Img_bg105, kLandscapeBackground);
}

void TFmHumanSet::WriteRegValue(const QString &name, const QString &value) { platform::Registry::setValue(name, value); }

void TFmHumanSet::loadCompanyName() { Edt_MyCompanyName->setText(platform::Registry::value(kCompanyName)); }

// The busy cursor lasts for the whole reload. An index outside the three pages loads nothing.
void TFmHumanSet::PC_MainChange(int page)
{
    const platform::BusyCursor busy;
    switch (page) {
    case EmployeePage:
        LoadSettings();
        break;
    case CardPage:
        LoadCardBackgrounds();
        break;
    case CompanyPage:
        loadCompanyName();
        break;
    default:
        break;
    }
}

// The busy cursor lasts for the whole save. Only the current page is saved, so edits on another
// tab are lost unless that tab is brought up and saved.
void TFmHumanSet::BtnSaveClick()
{
    const platform::BusyCursor busy;
    switch (PC_Main->currentIndex()) {
    case EmployeePage:
        SaveSettings();
        break;
    case CompanyPage:
        WriteRegValue(kCompanyName, Edt_MyCompanyName->text());
        break;
    default: // the pictures are stored as they are chosen
        break;
    }
}

void TFmHumanSet::BtnCloseClick() { close(); }

void TFmHumanSet::Img_bg105DblClick() { chooseBackground(Img_bg105, kLandscapeBackground); }

void TFmHumanSet::Img_bg205DblClick() { chooseBackground(Img_bg205, kPortraitBackground); }

void TFmHumanSet::chooseBackground(QLabel *thumbnail, const QString &valueName)
{
    // The folder is set only while it is empty, and this method never moves it to the chosen
    // file's folder. Every later choice therefore starts in the program's Photo folder unless the
    // field is set elsewhere.
    if (picDlgInitialDir.isEmpty())
        picDlgInitialDir = platform::ProgramFolder::file(QStringLiteral("Photo"));
    platform::FileRequest request;
    request.kind = platform::FileRequest::Open;
    request.directory = picDlgInitialDir;
    request.filter = QStringLiteral("*.jpg *.bmp");
    const QString file = platform::dialogs().chooseFile(request);
    // A cancelled dialog returns an empty name and changes nothing.
    if (file.isEmpty())
        return;
    // The path is stored before the read is tried, so an unreadable file is still kept as the
    // setting while its thumbnail is blanked and an error is shown.
    WriteRegValue(valueName, file);
    if (!showPicture(thumbnail, file))
        platform::notice(QStringLiteral("错误"), QStringLiteral("无法读取图片文件：") + file,
                         platform::DialogIcon::Error);
}

// Double clicks on the two thumbnails are run under the guard and consumed; every other event goes
// on to QDialog.
bool TFmHumanSet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Img_bg105) {
            RunGuarded([this] { Img_bg105DblClick(); });
            return true;
        }
        if (watched == Img_bg205) {
            RunGuarded([this] { Img_bg205DblClick(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
