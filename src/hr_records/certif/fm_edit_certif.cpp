/*
 * A modal dialog that edits the current row of the data module's certificate set, the same set the
 * register window lists. Text fields are bound to columns by a RecordFieldBinder and written
 * straight into the row. The issue date, validity and end date live in separate pickers.
 * rememberPickers takes a snapshot of them after every show, save and new row, so datesChanged
 * reports only the user's changes. A chosen picture file is previewed at once, but its bytes go
 * into the row only during the save. Saving, the New button and closing all pass through
 * askToSave, which decides whether there is anything to lose.
 */
#include "hr_records/certif/fm_edit_certif.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/certif/certificate_store.h"
#include "hr_records/insurance/insured_person.h"
#include "hr_records/widgets/record_editor_boxes.h"
#include "hr_records/widgets/record_editor_support.h"
#include "hr_records/widgets/record_field_binder.h"
#include "platform/widgets/box_with_button.h"
#include "platform/clock.h"
#include "platform/db/record_set.h"
#include "platform/db/row_version.h"
#include "platform/program_folder.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/box_looks.h"
#include "platform/widgets/checked_date_edit.h"
#include "platform/widgets/tab_chain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString PictureTitle = QStringLiteral("选择员工证照图片，建议文件不超过20K Bytes");
const QString PictureFilter = QStringLiteral("所有图片 (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG 图片文件 "
                                             "(*.jpg;*.jpeg)|*.jpg;*.jpeg|BMP 位图文件 (*.bmp)|*.bmp");

// Bytes beginning "BM" are a bitmap; anything else is what Qt's readers
// recognise (JPEG above all).
QImage decodePicture(const QByteArray &bytes)
{
    QImage image;
    // Bytes beginning "BM" are decoded with the BMP format named, and other bytes are left to Qt
    // to detect. A null image is returned when nothing decodes.
    if (bytes.startsWith("BM"))
        image.loadFromData(bytes, "BMP");
    else
        image.loadFromData(bytes);
    return image;
}

} // namespace

using record_editor::caption;
using record_editor::editableList;
using record_editor::lineEdit;
using record_editor::pickerButton;

void CertifPicture::setPicture(const QImage &image)
{
    m_picture = image;
    update();
}

void CertifPicture::showHint()
{
    m_picture = QImage();
    update();
}

void CertifPicture::paintEvent(QPaintEvent *event)
{
    // The label paints first, so its frame lies under the picture or the hint.
    QLabel::paintEvent(event);
    QPainter painter(this);
    if (!m_picture.isNull()) {
        // The picture is scaled to fill the contents rectangle, without keeping its aspect ratio.
        painter.drawImage(contentsRect(), m_picture);
        return;
    }
    // Three lines one text height apart, all starting where "双击" is
    // centred, the block centred vertically.
    QFont font = painter.font();
    font.setPointSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::blue);
    const QFontMetrics metrics(font);
    const int lineHeight = metrics.height();
    // All lines share the left edge of the centred first word. For example, width 360 and a
    // first-line advance of 48 give a left edge of 156.
    const int left = (width() - metrics.horizontalAdvance(QStringLiteral("双击"))) / 2;
    int top = (height() - 3 * lineHeight) / 2;
    for (const QString &line : {QStringLiteral("双击"), QStringLiteral("选择"), QStringLiteral("照片")}) {
        painter.drawText(left, top + metrics.ascent(), line);
        top += lineHeight;
    }
}

void CertifPicture::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    // The signal is emitted after the base handling; the dialog connects it to its double-click
    // handler.
    emit doubleClicked();
}

TFmEditCertif::TFmEditCertif(QWidget *parent) : AskingCloseDialog(parent)
{
    setObjectName(QStringLiteral("FmEditCertif"));
    setWindowTitle(QStringLiteral("证照"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // The window is built before FormCreate, because FormCreate fills and binds the boxes that
    // buildWindow creates.
    buildWindow();
    FormCreate();
}

TFmEditCertif::~TFmEditCertif() = default;

void TFmEditCertif::buildWindow()
{
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl1"));
    auto *info = new QWidget(PageControl);
    info->setObjectName(QStringLiteral("TabSheet_Info"));
    auto *picturePage = new QWidget(PageControl);
    picturePage->setObjectName(QStringLiteral("TabSheet_Image"));
    PageControl->addTab(info, QStringLiteral("证照信息"));
    PageControl->addTab(picturePage, QStringLiteral("证照图片"));

    DBEdit_Name = lineEdit("DBEdit_Name", info);
    // The holder's name cannot be typed or focused. It changes only through the picker, which also
    // sets the employee id and department.
    DBEdit_Name->setReadOnly(true);
    DBEdit_Name->setFocusPolicy(Qt::NoFocus);
    platform::lookReadOnly(DBEdit_Name);
    SBtn_SelectName = pickerButton("SBtn_SelectName", QStringLiteral("选择持证人"), info);
    DBEdit_CertifName = editableList("DBEdit_CertifName", info);
    DBEdit_sCertifNo = lineEdit("DBEdit_sCertifNo", info);
    DBEdit_LicenseDept = lineEdit("DBEdit_LicenseDept", info);
    DTP_LicenseTime = new QDateEdit(info);
    DTP_LicenseTime->setObjectName(QStringLiteral("DTP_LicenseTime"));
    DTP_LicenseTime->setCalendarPopup(true);
    DTP_LicenseTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    CbB_LicenseType = new QComboBox(info);
    CbB_LicenseType->setObjectName(QStringLiteral("CbB_LicenseType"));
    // Index 0 is permanent and 1 is limited; these are the values written to iValidityPeriod.
    CbB_LicenseType->addItems({QStringLiteral("长期有效"), QStringLiteral("有效期限")});
    DTP_LicenseEnd = new platform::CheckedDateEdit(info);
    DTP_LicenseEnd->setObjectName(QStringLiteral("DTP_LicenseEnd"));
    DBEdit_Extra = lineEdit("DBEdit_Extra", info);
    DBCBox_ObtainStyle = editableList("DBCBox_ObtainStyle", info);
    DBEdit_ApproveDept = lineEdit("DBEdit_ApproveDept", info);
    SBtn_SelectApproveDept = pickerButton("SBtn_SelectApproveDept", QStringLiteral("选择审核部门"), info);
    DBEdit_ApproveMan = lineEdit("DBEdit_ApproveMan", info);
    SBtn_SelectApproveMan = pickerButton("SBtn_SelectApproveMan", QStringLiteral("选择审核人"), info);
    DBMemo_Brief = new QPlainTextEdit(info);
    DBMemo_Brief->setObjectName(QStringLiteral("DBMemo_Brief"));
    DBMemo_Brief->setTabChangesFocus(true);
    DBMemo_Brief->setFixedHeight(80);

    // The validity combo and the end date share one grid cell, with the date taking the spare
    // width.
    auto *validity = new QWidget(info);
    auto *validityRow = new QHBoxLayout(validity);
    validityRow->setContentsMargins(0, 0, 0, 0);
    validityRow->addWidget(CbB_LicenseType);
    validityRow->addWidget(DTP_LicenseEnd, 1);

    auto *fields = new QGridLayout(info);
    fields->addWidget(caption(QStringLiteral("持证人："), info), 0, 0);
    fields->addLayout(platform::boxWithButton(DBEdit_Name, SBtn_SelectName), 0, 1);
    fields->addWidget(caption(QStringLiteral("证照名称："), info), 0, 2);
    fields->addWidget(DBEdit_CertifName, 0, 3);
    fields->addWidget(caption(QStringLiteral("证照编号："), info), 1, 0);
    fields->addWidget(DBEdit_sCertifNo, 1, 1);
    fields->addWidget(caption(QStringLiteral("发证机关："), info), 1, 2);
    fields->addWidget(DBEdit_LicenseDept, 1, 3);
    fields->addWidget(caption(QStringLiteral("发证日期："), info), 2, 0);
    fields->addWidget(DTP_LicenseTime, 2, 1);
    fields->addWidget(caption(QStringLiteral("有效期："), info), 2, 2);
    fields->addWidget(validity, 2, 3);
    fields->addWidget(caption(QStringLiteral("附加说明："), info), 3, 0);
    fields->addWidget(DBEdit_Extra, 3, 1);
    fields->addWidget(caption(QStringLiteral("获得方式："), info), 3, 2);
    fields->addWidget(DBCBox_ObtainStyle, 3, 3);
    fields->addWidget(caption(QStringLiteral("审核部门："), info), 4, 0);
    fields->addLayout(platform::boxWithButton(DBEdit_ApproveDept, SBtn_SelectApproveDept), 4, 1);
    fields->addWidget(caption(QStringLiteral("审核人："), info), 4, 2);
    fields->addLayout(platform::boxWithButton(DBEdit_ApproveMan, SBtn_SelectApproveMan), 4, 3);
    auto *memoCaption = caption(QStringLiteral("简介备注："), info);
    memoCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    fields->addWidget(memoCaption, 5, 0);
    // The memo spans the three remaining columns, and its row takes the extra height.
    fields->addWidget(DBMemo_Brief, 5, 1, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    fields->setColumnMinimumWidth(1, 170);
    fields->setColumnMinimumWidth(3, 220);
    fields->setRowStretch(5, 1);

    SBtn_LoadFile = new QToolButton(picturePage);
    SBtn_LoadFile->setObjectName(QStringLiteral("SBtn_LoadFile"));
    SBtn_LoadFile->setText(QStringLiteral("选图片"));
    SBtn_LoadFile->setToolTip(QStringLiteral("选择证照图片"));
    Img_Certif = new CertifPicture(picturePage);
    Img_Certif->setObjectName(QStringLiteral("Img_Certif"));
    Img_Certif->setFrameShape(QFrame::StyledPanel);
    Img_Certif->setMinimumSize(360, 220);
    auto *pictureLayout = new QVBoxLayout(picturePage);
    auto *pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(SBtn_LoadFile);
    pictureButtons->addStretch(1);
    pictureLayout->addLayout(pictureButtons);
    pictureLayout->addWidget(Img_Certif, 1);

    auto *main = new QVBoxLayout(this);
    main->addWidget(record_editor::makeHeading(QStringLiteral("证照"), this));
    main->addWidget(PageControl, 1);
    main->addLayout(makeButtonRow());

    // The focus order skips the read-only name and enters the end picker's check box before its
    // date.
    platform::setTabChain({SBtn_SelectName, DBEdit_CertifName, DBEdit_sCertifNo, DBEdit_LicenseDept, DTP_LicenseTime,
                           CbB_LicenseType, DTP_LicenseEnd->checkBox(), DTP_LicenseEnd->dateEdit(), DBEdit_Extra,
                           DBCBox_ObtainStyle, DBEdit_ApproveDept, SBtn_SelectApproveDept, DBEdit_ApproveMan,
                           SBtn_SelectApproveMan, DBMemo_Brief, BitBtn_New, BitBtn_Save, BitBtn_Close});

    connect(SBtn_SelectName, &QToolButton::clicked, this, GuardedSlot(this, &TFmEditCertif::SBtn_SelectNameClick));
    connect(SBtn_SelectApproveDept, &QToolButton::clicked, this,
            GuardedSlot(this, &TFmEditCertif::SBtn_SelectApproveDeptClick));
    connect(SBtn_SelectApproveMan, &QToolButton::clicked, this,
            GuardedSlot(this, &TFmEditCertif::SBtn_SelectApproveManClick));
    connect(SBtn_LoadFile, &QToolButton::clicked, this, GuardedSlot(this, &TFmEditCertif::SBtn_LoadFileClick));
    connect(Img_Certif, &CertifPicture::doubleClicked, this, GuardedSlot(this, &TFmEditCertif::Img_CertifDblClick));
    // activated and clicked fire only on user action, not on setCurrentIndex or setChecked. So the
    // two handlers that keep validity and the end tick in step do not trigger each other.
    connect(CbB_LicenseType, &QComboBox::activated, this, GuardedSlot(this, &TFmEditCertif::CbB_LicenseTypeChange));
    connect(DTP_LicenseEnd->checkBox(), &QCheckBox::clicked, this,
            GuardedSlot(this, &TFmEditCertif::DTP_LicenseEndClick));
}

// This is the register window's own set, so the dialog edits that window's current row.
platform::RecordSet &TFmEditCertif::dataset() const { return DMhrms->ADOQryCertif; }

void TFmEditCertif::FormCreate()
{
    // No picture file has been chosen yet.
    ImageFile.clear();
    FillBaseInfoList(DBCBox_ObtainStyle, certificates::ObtainStyleList);
    FillBaseInfoList(DBEdit_CertifName, certificates::CertifNameList);
    // Bound after the lists are filled: filling must not write into the row.
    m_binder = new RecordFieldBinder(dataset(), this);
    m_binder->bind(DBEdit_Name, QStringLiteral("sName"));
    m_binder->bind(DBEdit_CertifName, QStringLiteral("sCertifName"));
    m_binder->bind(DBEdit_sCertifNo, QStringLiteral("sCertifNo"));
    m_binder->bind(DBEdit_LicenseDept, QStringLiteral("sLicenseDept"));
    m_binder->bind(DBEdit_Extra, QStringLiteral("sCertifExtra"));
    m_binder->bind(DBCBox_ObtainStyle, QStringLiteral("sObtainStyle"));
    m_binder->bind(DBEdit_ApproveDept, QStringLiteral("sApproveDept"));
    m_binder->bind(DBEdit_ApproveMan, QStringLiteral("sApproveMan"));
    m_binder->bind(DBMemo_Brief, QStringLiteral("sCertifBrief"));
    DMhrms->InstallEnterKeyPress(this);
    // A fresh dialog shows the hint, today's dates and a permanent validity, and remembers that
    // state as unchanged.
    DrawImageHint();
    resetPickers();
    rememberPickers();
}

bool TFmEditCertif::FillBaseInfoList(QComboBox *box, int listType)
{
    return record_editor::fillCodeListKeepingText(box, listType);
}

void TFmEditCertif::DrawImageHint() { Img_Certif->showHint(); }

void TFmEditCertif::resetPickers()
{
    const QDate today = platform::Clock::today();
    // Both pickers start on today, and the end is unticked so that the validity shows as
    // permanent.
    DTP_LicenseTime->setDate(today);
    DTP_LicenseEnd->setDate(today);
    CbB_LicenseType->setCurrentIndex(0);
    DTP_LicenseEnd->setChecked(false);
}

TFmEditCertif::PickerState TFmEditCertif::pickerState() const
{
    return {DTP_LicenseTime->date(), CbB_LicenseType->currentIndex(), DTP_LicenseEnd->isChecked(),
            DTP_LicenseEnd->date()};
}

void TFmEditCertif::rememberPickers() { m_shownPickers = pickerState(); }

bool TFmEditCertif::datesChanged() const
{
    const PickerState now = pickerState();
    // For example, with the end unticked, moving only the end date returns false, because the save
    // would not write that date.
    if (now.issue != m_shownPickers.issue || now.validity != m_shownPickers.validity
        || now.endTicked != m_shownPickers.endTicked)
        return true;
    return now.endTicked && now.end != m_shownPickers.end;
}

void TFmEditCertif::FormShow()
{
    platform::RecordSet &set = dataset();
    // With no row, the pickers keep their reset values.
    if (!set.isActive() || set.isEmpty())
        return;
    // The stored picture is loaded for new rows too; an empty blob leaves the widget as it is.
    LoadImageFromBlob(set, QStringLiteral("biImage"), Img_Certif);
    if (set.state() != platform::RecordSet::State::Insert) {
        // Stored dates are shown only for existing rows whose issue day can be read; otherwise the
        // reset pickers stay.
        const std::optional<QDate> issue = insurance::storedDay(set.value(QStringLiteral("tmLicenseTime")));
        if (issue) {
            DTP_LicenseTime->setDate(*issue);
            // Any stored validity other than 1 shows as permanent. The end date is shown only when
            // the validity is limited and the stored end can be read.
            const int validity = set.asInt(QStringLiteral("iValidityPeriod")) == 1 ? 1 : 0;
            CbB_LicenseType->setCurrentIndex(validity);
            DTP_LicenseEnd->setChecked(validity == 1);
            const std::optional<QDate> end = insurance::storedDay(set.value(QStringLiteral("tmLicenseEnd")));
            if (validity == 1 && end)
                DTP_LicenseEnd->setDate(*end);
        }
    }
    m_binder->showFields();
    // The pickers as shown become the baseline that datesChanged compares against.
    rememberPickers();
}

bool TFmEditCertif::LoadImageFromBlob(platform::RecordSet &set, const QString &field, CertifPicture *picture)
{
    // An inactive or empty set gives no bytes.
    const QByteArray bytes = set.isActive() && !set.isEmpty() ? set.asBytes(field) : QByteArray();
    // With nothing stored, the current display is kept and false is returned.
    if (bytes.isEmpty())
        return false;
    const QImage image = decodePicture(bytes);
    // Undecodable bytes show the hint and count as no picture.
    if (image.isNull()) {
        picture->showHint();
        return false;
    }
    picture->setPicture(image);
    return true;
}

bool TFmEditCertif::SaveImageToBlob(platform::RecordSet &set, const QString &field, const QString &fileName)
{
    return certificates::storePictureFile(set, field, fileName);
}

// Limited validity ticks the end date; permanent unticks it.
void TFmEditCertif::CbB_LicenseTypeChange() { DTP_LicenseEnd->setChecked(CbB_LicenseType->currentIndex() == 1); }

// Ticking the end selects limited validity; unticking it selects permanent.
void TFmEditCertif::DTP_LicenseEndClick() { CbB_LicenseType->setCurrentIndex(DTP_LicenseEnd->isChecked() ? 1 : 0); }

void TFmEditCertif::SBtn_SelectNameClick()
{
    const std::optional<record_editor::ChosenEmployee> holder = record_editor::pickPerson(this, true);
    if (!holder)
        return;
    platform::RecordSet &set = dataset();
    // The holder columns are set directly in the row, so the bound boxes are refreshed afterwards.
    // The save later checks that the chosen holder still exists.
    set.edit();
    set.setValue(QStringLiteral("iEmplyID"), holder->id);
    set.setValue(QStringLiteral("sName"), holder->name);
    set.setValue(QStringLiteral("sDeptNo"), holder->deptNo);
    set.setValue(QStringLiteral("sDept"), holder->dept);
    m_binder->showFields();
}

void TFmEditCertif::SBtn_SelectApproveDeptClick()
{
    const std::optional<QString> dept = record_editor::pickDepartmentName(this);
    // A cancelled pick or an empty name changes nothing.
    if (!dept || dept->isEmpty())
        return;
    dataset().edit();
    dataset().setValue(QStringLiteral("sApproveDept"), *dept);
    m_binder->showFields();
}

void TFmEditCertif::SBtn_SelectApproveManClick()
{
    const std::optional<record_editor::ChosenEmployee> man = record_editor::pickPerson(this, false);
    if (!man)
        return;
    dataset().edit();
    // Only the approver's name is stored.
    dataset().setValue(QStringLiteral("sApproveMan"), man->name);
    m_binder->showFields();
}

void TFmEditCertif::SBtn_LoadFileClick()
{
    platform::FileRequest request;
    request.kind = platform::FileRequest::Open;
    request.caption = PictureTitle;
    // The first choice starts in the program folder, and later ones in the folder of the last
    // chosen file.
    request.directory = m_pictureFolder.isEmpty() ? platform::ProgramFolder::path() : m_pictureFolder;
    request.filter = PictureFilter;
    const QString file = platform::dialogs().chooseFile(request);
    if (file.isEmpty())
        return;
    m_pictureFolder = QFileInfo(file).absolutePath();
    // The file name is kept even when the file does not decode, because the save reads its bytes
    // anew. A file that cannot be read at that point makes the save fail.
    ImageFile = file;
    const std::optional<QByteArray> bytes = certificates::readPictureFile(file);
    const QImage image = bytes ? decodePicture(*bytes) : QImage();
    // The file is read here only to show the preview.
    if (image.isNull())
        Img_Certif->showHint();
    else
        Img_Certif->setPicture(image);
    platform::RecordSet &set = dataset();
    set.edit();
    // The path and the flag go into the row now, putting it in the edit state; the picture bytes
    // wait for the save.
    set.setValue(QStringLiteral("sImagePath"), file);
    set.setValue(QStringLiteral("bImageOk"), 1);
}

bool TFmEditCertif::SaveCertif()
{
    const PickerState p = pickerState();
    // The pickers as they are now are passed together with whether they differ from the baseline.
    const certificates::LicenseDates dates{p.issue, p.validity, p.endTicked, p.end};
    const platform::Done saved =
        certificates::saveCertificate(DMhrms->ADOConnectionHrms, dataset(), dates, datesChanged(), ImageFile,
                                      [] { return DMhrms->NextSerialNo(certificates::CounterId); });
    noteRefusal(saved);
    // A refusal is recognised by comparing the notice with RecordChangedError's, so
    // BitBtn_SaveClick can show that notice on its own.
    m_lastRefused = !saved && saved.notice() == platform::RecordChangedError::notice();
    if (!saved)
        return false;
    // After a save, the picture file is not read again on the next save, and the pickers become
    // the new baseline.
    ImageFile.clear();
    rememberPickers();
    m_binder->showFields();
    return true;
}

bool TFmEditCertif::BitBtn_SaveClick()
{
    // The holder and the certificate name must both be filled, each paired with its own message.
    if (!requiredFilled({{DBEdit_Name->text(), QStringLiteral("持证人不能为空！")},
                         {DBEdit_CertifName->currentText(), QStringLiteral("证照名称不能为空！")}}))
        return false;
    const bool saved = SaveCertif();
    // A refusal over another computer's change says all there is, in its own box.
    if (!saved && m_lastRefused)
        platform::tell(platform::RecordChangedError::notice());
    else
        platform::notice(QStringLiteral("信息"), saved ? certificates::SavedText : certificates::SaveFailedText,
                         platform::DialogIcon::Information);
    return saved;
}

bool TFmEditCertif::askToSave()
{
    // With nothing edited and no date changed, closing or starting a new row loses nothing.
    if (!dataset().isEditing() && !datesChanged())
        return true;
    // A new record nobody typed into has nothing to lose: it goes unasked.
    const bool untouchedNew = dataset().state() == platform::RecordSet::State::Insert && !dataset().isModified()
                              && !datesChanged() && ImageFile.isEmpty();
    if (untouchedNew) {
        dataset().cancel();
        return true;
    }
    // Otherwise the user chooses. Saving goes through BitBtn_SaveClick with its checks and
    // messages, and discarding cancels the pending row.
    return askSaveOrDiscard([this] { return BitBtn_SaveClick(); }, [this] { dataset().cancel(); });
}

void TFmEditCertif::BitBtn_NewClick()
{
    // A pending row is dealt with first; when askToSave answers false, no new row is added.
    if (!askToSave())
        return;
    // The new row is appended before the pickers are reset and remembered, so it starts out
    // unchanged.
    dataset().append();
    ImageFile.clear();
    DrawImageHint();
    resetPickers();
    rememberPickers();
    m_binder->showFields();
}

// Closing asks the same question as the New button.
bool TFmEditCertif::FormClose() { return askToSave(); }

