#pragma once

#include "employees/editor/employee_record_store.h"

#include <QDialog>
#include <QHash>
#include <QMap>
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
class QTreeWidgetItem;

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
    // The record and its pairs as last read or saved: a save refuses when
    // another copy changed them since.
    platform::RowVersion RecordVersion;
    platform::RowVersion DefineVersion;
    // The sort column and direction the six sub-record lists share.
    int SortColumn = 0;
    bool SortAscending = false;

    // Pages of PageControlHuman.
    enum Page {
        BasicPage = 0,
        SupplementPage = 1,
        WorkExpPage = 2,
        RelationShipPage = 3,
        TrainsPage = 4,
        RewPunPage = 5,
        PosChangePage = 6,
        EvaluatePage = 7,
        CustomPage = 8,
    };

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

    // The sub-record pages (2 to 7), the custom page (8) and the department
    // list (frm_human_detail_pages.cpp).
    void PageControlHumanChange();
    void LoadSubList(int id, int page);
    // Enables the four buttons of page 2 or 3 only while the record exists.
    void EnableSubRecordButtons(int page);
    void LoadLayoutList();
    void ApplyCustomTitles(int layout);
    void LoadDeptEmployeeList(const QString &deptNo, int status);
    // The list of a page 2 to 7 (nullptr for the others), and the buttons
    // "增加", "编辑", "删除", "刷新" of page 2 or 3 (empty for the others).
    QTreeWidget *subList(int page) const;
    QList<QPushButton *> subRecordButtons(int page) const;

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
    // Enter in the number or the name box: the search of the settings panel.
    void edtEmplyNoReturnPressed();
    void edtNameReturnPressed();
    void CbB_ListSortChange();
    void SubRecordAddClick(int page);
    void SubRecordEditClick(int page);
    void SubRecordDeleteClick(int page);
    void SubRecordRefreshClick(int page);
    void SubListDblClick(int page);
    void SubListColumnClick(QTreeWidget *list, int column);
    void SBtn_CloseRigthClick();
    void LV_HumanSelectItem(QTreeWidgetItem *item, QTreeWidgetItem *previous);
    void SBtn_HuPrevClick();
    void SBtn_HuNextClick();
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
    QLabel *Lbl_RigthTitle = nullptr; // the department list's title
    QList<QPushButton *> Btn_WorkExp;      // 增加, 编辑, 删除, 刷新 of page 2
    QList<QPushButton *> Btn_RelationShip; // the same of page 3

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
    void connectPages();
    void watchSearchBoxes();
    void refreshActivePage();
    void enterCustomPage();
    void searchFrom(QLineEdit *searchBox);
    void openSubRecordDialog(int page, int rowId);
    void selectInDeptList(QTreeWidgetItem *item);
    bool isDeptListOpen() const { return m_deptListOpen; }
    void setDeptListOpen(bool open);
    // What the boxes of the record hold, to tell whether it was edited since
    // it was loaded, cleared or saved.
    QMap<QString, QString> recordState() const;
    void rememberRecord();
    // Before another employee replaces an edited record: the save question
    // (Yes saves, No drops the edits, Cancel stays). False to stay. The
    // search box's own text is the search, not an edit.
    bool mayLeaveRecord(QWidget *searchBox = nullptr);

    QHash<QString, QWidget *> m_boxes; // lower-case column name -> box
    QString m_photoFolder;
    bool m_shown = false;
    bool m_closing = false;
    bool m_deptListOpen = false;
    QMap<QString, QString> m_remembered;
};

inline QPointer<TFrmHumanDetail> FrmHumanDetail;

// Opens the record editor modally on the employee (0 for a new one) and
// releases it afterwards; the opener of the employee browser.
void ShowHumanDetail(QWidget *owner, int emplyId);
