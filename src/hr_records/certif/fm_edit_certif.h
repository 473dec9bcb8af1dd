#pragma once

#include <QDate>
#include "hr_records/widgets/asking_close_dialog.h"

#include <QImage>
#include <QLabel>
#include <QString>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class RecordFieldBinder;

namespace platform {
class CheckedDateEdit;
class RecordSet;
} // namespace platform

// The picture of a certificate, stretched to its area; without one it
// shows the drawn hint. A double click asks for a picture.
class CertifPicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void setPicture(const QImage &image);
    const QImage &picture() const { return m_picture; }
    // No picture: the hint "双击", "选择", "照片" is drawn.
    void showHint();
    bool showsHint() const { return m_picture.isNull(); }

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
};

// "证照": one certificate, the current row of the data module's record set
// ADOQryCertif (a new row appended by the register, or the row to edit).
// The boxes stand for the row's columns; the dates and the validity go
// into the row when it is saved.
class TFmEditCertif : public AskingCloseDialog {
    Q_OBJECT
public:
    explicit TFmEditCertif(QWidget *parent = nullptr);
    ~TFmEditCertif() override;

    // The file of a newly chosen picture (empty when none).
    QString ImageFile;

    QTabWidget *PageControl = nullptr;
    QLineEdit *DBEdit_Name = nullptr;
    QToolButton *SBtn_SelectName = nullptr;
    QComboBox *DBEdit_CertifName = nullptr;
    QLineEdit *DBEdit_sCertifNo = nullptr;
    QLineEdit *DBEdit_LicenseDept = nullptr;
    QDateEdit *DTP_LicenseTime = nullptr;
    QComboBox *CbB_LicenseType = nullptr;
    platform::CheckedDateEdit *DTP_LicenseEnd = nullptr;
    QLineEdit *DBEdit_Extra = nullptr;
    QComboBox *DBCBox_ObtainStyle = nullptr;
    QLineEdit *DBEdit_ApproveDept = nullptr;
    QToolButton *SBtn_SelectApproveDept = nullptr;
    QLineEdit *DBEdit_ApproveMan = nullptr;
    QToolButton *SBtn_SelectApproveMan = nullptr;
    QPlainTextEdit *DBMemo_Brief = nullptr;
    QToolButton *SBtn_LoadFile = nullptr;
    CertifPicture *Img_Certif = nullptr;

    // Saves the row (see certificates::saveCertificate); true when done.
    bool SaveCertif();
    // The picture of the field's bytes, decoded in memory; false (the hint
    // left) when the field is empty or its bytes are no picture.
    bool LoadImageFromBlob(platform::RecordSet &set, const QString &field, CertifPicture *picture);
    // The file's bytes into the field; false when the file cannot be read.
    bool SaveImageToBlob(platform::RecordSet &set, const QString &field, const QString &fileName);
    void DrawImageHint();
    // The entries of the code list into the box; false (the box as it was)
    // when the list cannot be read.
    bool FillBaseInfoList(QComboBox *box, int listType);
    // True when the window may close (saved, discarded or unchanged).
    bool FormClose() override;
    // The pickers differ from what the row holds (or held when shown).
    bool datesChanged() const;

    // Handlers.
    void FormCreate();
    void FormShow() override;
    void BitBtn_NewClick() override;
    bool BitBtn_SaveClick() override; // true when the row was saved
    void SBtn_SelectNameClick();
    void SBtn_SelectApproveDeptClick();
    void SBtn_SelectApproveManClick();
    void SBtn_LoadFileClick();
    void Img_CertifDblClick() { SBtn_LoadFileClick(); }
    void CbB_LicenseTypeChange();
    void DTP_LicenseEndClick();

private:
    struct PickerState {
        QDate issue;
        int validity = 0;
        bool endTicked = false;
        QDate end;
        bool operator==(const PickerState &) const = default;
    };
    void buildWindow();
    PickerState pickerState() const;
    void resetPickers();
    void rememberPickers();
    bool askToSave();
    platform::RecordSet &dataset() const;

    RecordFieldBinder *m_binder = nullptr;
    bool m_lastRefused = false; // the last save was refused over another computer's change
    PickerState m_shownPickers;
    QString m_pictureFolder;
};
