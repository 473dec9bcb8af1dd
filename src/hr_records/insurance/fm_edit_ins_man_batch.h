#pragma once

#include "platform/db/sql_statement.h"

#include <QChar>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class CheckedDateEdit;
}

// "批量增加人员社保": the employees of a department subtree and category (or
// of a search) get one set of insurance settings; "保存设定" replaces the row
// of each ticked employee. Shown modally by the register and released.
class TFmEditInsManBatch : public QDialog {
    Q_OBJECT
public:
    explicit TFmEditInsManBatch(QWidget *parent = nullptr);
    ~TFmEditInsManBatch() override;

    QStringList DeptCodes; // the code of each node of TV_left, at its absolute index
    int SortColumn = 0;
    bool SortAscending = true;

    QComboBox *CbB_HumSort = nullptr;
    QTreeWidget *TV_left = nullptr;
    QToolButton *TBtn_Close = nullptr;
    QToolButton *TBtn_Rush = nullptr;
    QToolButton *TBtn_SearchEm = nullptr;
    QToolButton *TBtn_SelectAll = nullptr;
    QToolButton *TBtn_ReSelectAll = nullptr;
    QToolButton *TBtn_Save = nullptr;
    QTreeWidget *LV_Main = nullptr;
    QLabel *StatusPanel1 = nullptr;
    QLabel *StatusPanel2 = nullptr;
    QSpinBox *SpinEdit_InsYears = nullptr;
    platform::CheckedDateEdit *DTP_StartTime = nullptr;
    platform::CheckedDateEdit *DTP_EndTime = nullptr;
    QComboBox *CbB_Sate = nullptr;
    QComboBox *CbB_InsBaseMoney = nullptr;
    QComboBox *CbB_YaL_Com = nullptr;
    QComboBox *CbB_YaL_Per = nullptr;
    QComboBox *CbB_YiL_Com = nullptr;
    QComboBox *CbB_YiL_Per = nullptr;
    QComboBox *CbB_SIy_Com = nullptr;
    QComboBox *CbB_SIy_Per = nullptr;
    QComboBox *CbB_Sey_Com = nullptr;
    QComboBox *CbB_Sey_Per = nullptr;
    QComboBox *CbB_Gos_Com = nullptr;
    QComboBox *CbB_Gos_Per = nullptr;
    QComboBox *CbB_HouseBaseMoney = nullptr;
    QComboBox *CbB_Zuf_Com = nullptr;
    QComboBox *CbB_Zuf_Per = nullptr;
    QPlainTextEdit *Memo_Main = nullptr;
    QCheckBox *ChB_SNameMemo = nullptr;

    // The fourteen boxes with a registry default, in the exchange's order.
    QList<QComboBox *> defaultBoxes() const;
    // The twelve rate boxes.
    QList<QComboBox *> rateBoxes() const;

    // Kinds 0 to 4: the category's employees of the department subtree whose
    // code is the statement's text; kind 10: the statement as it is.
    void LoadEmployeeList(const platform::SqlStatement &deptOrSql, QTreeWidget *list, int kind);
    // Replaces the rows of the ticked employees of the list.
    void SaveBatch(QTreeWidget *list);
    void ExchangeDefaults(bool save);
    bool FillBaseInfoList(QComboBox *box, int listType);

    // Handlers. The key presses answer whether the key is taken.
    void FormCreate();
    void FormShow();
    void FormDestroy();
    void TBtn_CloseClick();
    void TBtn_RushClick();
    void TBtn_SearchEmClick();
    void TBtn_SelectAllClick();
    void TBtn_ReSelectAllClick();
    void TBtn_SaveClick();
    void TV_leftClick();
    void LV_MainColumnClick(int column);
    bool CbB_YaL_ComKeyPress(QComboBox *box, QChar key);
    void CbB_YaL_ComExit(QComboBox *box);
    bool CbB_InsBaseMoneyKeyPress(QChar key);
    void CbB_InsBaseMoneyExit();
    bool CbB_HouseBaseMoneyKeyPress(QChar key);
    void CbB_HouseBaseMoneyExit();

    // The backspace key as the key presses see it.
    static constexpr QChar Backspace{u'\b'};

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildSettings();
    QComboBox *numberBox(const char *name);
    // Reads the department tree; true when it holds departments.
    bool buildTree();
    bool numberKeyPress(QComboBox *box, QChar key, bool rate);
    void blankBecomesZero(QComboBox *box);
    // The list read again after a refused save, each employee it still
    // holds ticked as he was.
    void readListAgain(QTreeWidget *list);

    bool m_shown = false;
    std::optional<platform::SqlStatement> m_listed; // the statement the list was last filled by
    QHash<QObject *, QComboBox *> m_numberBoxes; // by their line edit
};

inline QPointer<TFmEditInsManBatch> FmEditInsManBatch;

// The register's "批量新增": the window shown modally, then released.
void ShowEditInsManBatch(QWidget *owner);
