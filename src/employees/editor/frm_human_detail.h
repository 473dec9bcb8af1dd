#pragma once

#include "employees/editor/employee_record_store.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace platform {
class DateMaskEdit;
}

// "人员信息": one employee's record with its photo and personal pairs. The
// caller sets the tag of Lbl_ID (dynamic property "tag") to the employee's id,
// or leaves it at 0 for a new employee, shows the window modally and
// releases it.
class TFrmHumanDetail : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHumanDetail(QWidget *parent = nullptr);

    int CanNew = 0;
    int CanEdit = 0;
    int CanDelete = 0;
    int DeptEmLimit = -1;
    int DeptEmCount = 0;
    QString PhotoFile;
    QString PhotoType;
    int DefineRowId = 0;

    // The tags the window keeps its state in.
    int recordId() const;
    void setRecordId(int id);
    int statusCode() const;
    int numberSeed() const;

    void FormCreate();
    void FormShow();
    void LoadUserRights();
    void LoadEmployeeRecord(int id, int mode);
    void ClearForNew();
    QString NewEmployeeNo();
    void CheckIDCard(const QString &text);
    bool CheckRequiredFields();
    bool CheckEmployeeNoUnique();
    void LoadDefineFieldNames();
    void SaveDefineFieldNames();
    // Seam of the sub-record pages: enables the buttons of page 2 or 3.
    void EnableSubRecordButtons(int page);

    // Handlers.
    void SBtn_NewClick();
    bool SBtn_SaveClick(); // true when the record and its pairs were written
    void SBtn_CloseClick();
    void Sbtn_PrintClick();
    void Sbtn_SetClick();
    void SBtn_HumanListClick();
    void sbDeptClick();
    void CB_PostTypeChange();
    void ImgPhotoDblClick();
    void edtIDCardExit();
    void DEdt_BirthDayExit();
    void edtBirthdayYLExit();
    void DEdt_WorkTimeExit();
    void DEdt_InTimeExit();
    void DEdt_OutTimeExit();
    void edtWorkAgeEnter();
    void edtWorkAgeInCorpEnter();
    void ChB_SearchByEmNoClick();
    void ChB_SearchByEmNameClick();
    void ChB_RemindByYlClick();
    // A key typed into one of Edt_fCust1..4; false when it is dropped.
    bool CustomNumberKeyPress(QLineEdit *box, QChar key, bool backspace);

    // The box that edits a column of sthrEmployee (a QLineEdit, QComboBox,
    // platform::DateMaskEdit or QPlainTextEdit), by column name.
    QWidget *box(const QString &column) const;
    QString boxText(const QString &column) const;
    void setBoxText(const QString &column, const QString &text);

    QLabel *Lbl_ID = nullptr;
    QLabel *Lbl_sSortNo = nullptr;
    QLineEdit *edtEmplyNo = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtDept = nullptr;
    QToolButton *sbDept = nullptr;
    QToolButton *SBtn_New = nullptr;
    QToolButton *SBtn_Save = nullptr;
    QToolButton *SBtn_Close = nullptr;
    QToolButton *Sbtn_Print = nullptr;
    QToolButton *SBtn_HumanList = nullptr;
    QToolButton *Sbtn_Set = nullptr;
    QTabWidget *PageControlHuman = nullptr;
    QComboBox *CB_PostType = nullptr;
    QComboBox *cbPost = nullptr;
    QLabel *imgPhoto = nullptr;
    QLabel *Lbl_InTime = nullptr;
    QLabel *Lbl_OutTime = nullptr;
    platform::DateMaskEdit *edtBirthdayYL = nullptr;
    QList<QComboBox *> DCB_Field;        // DCB_Field1 .. DCB_Field10
    QList<QLineEdit *> DBedtValue;       // DBedtValue1 .. DBedtValue10
    QList<QLineEdit *> Edt_fCust;        // Edt_fCust1 .. Edt_fCust4
    QComboBox *CbB_ListSort = nullptr;
    QList<QLabel *> customTitles;        // Lbl_sDCustCom1..9, Lbl_fCustom1..4, Lbl_sCustom1..18
    QTreeWidget *LV_WorkExp = nullptr;
    QTreeWidget *LV_RelationShip = nullptr;
    QTreeWidget *LV_Trains = nullptr;
    QTreeWidget *LV_RewPun = nullptr;
    QTreeWidget *LV_PosChange = nullptr;
    QTreeWidget *LV_ControlHuman = nullptr;
    QFrame *Pnl_Set = nullptr;
    QCheckBox *ChB_SearchByEmNo = nullptr;
    QCheckBox *ChB_SearchByEmName = nullptr;
    QCheckBox *ChB_AutoQA = nullptr;
    QCheckBox *ChB_AutoQAA = nullptr;
    QCheckBox *ChB_RemindByYl = nullptr;
    QCheckBox *ChB_AutoInfoIDcard = nullptr;
    QFrame *Pnl_Rigth = nullptr;
    QTreeWidget *LV_Human = nullptr;
    QToolButton *SBtn_HuPrev = nullptr;
    QToolButton *SBtn_HuNext = nullptr;
    QToolButton *SBtn_CloseRigth = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildTopPanel();
    QWidget *buildToolBar();
    QWidget *buildBasicPage();
    QWidget *buildSupplementPage();
    QWidget *buildCustomPage();
    QWidget *buildSettingsPanel();
    QWidget *buildDeptListPanel();
    QWidget *makeBox(const QString &column);
    void setStatusEntry(int flag);
    void fillCategories(int flag);
    void setDateCaptions(int flag);
    void showLoaded(const employee_editor::LoadedEmployee &employee);
    void loadPairsAndPhoto(int id);
    void showPhotoFile(const QString &file);
    void setLunarBirthday();
    void computeWorkAge();
    void computeWorkAgeInCorp();
    bool askToSaveBeforeClosing();
    void afterLeaving(QWidget *box);

    QHash<QString, QWidget *> m_boxes; // lower-case column name -> box
    QString m_photoFolder;
    bool m_shown = false;
    bool m_closing = false;
};

inline QPointer<TFrmHumanDetail> FrmHumanDetail;

// Opens the record editor modally on the employee (0 for a new one) and
// releases it afterwards; the opener of the employee browser.
void ShowHumanDetail(QWidget *owner, int emplyId);
