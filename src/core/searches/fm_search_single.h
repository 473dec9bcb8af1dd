#pragma once

#include "core/searches/single_search.h"
#include "platform/db/sql_statement.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QWidget;

// One condition on the employee file, stated on one of four pages and
// narrowed by a department subtree and a status class. After OK, ResultSQL
// holds the statement; the caller runs it.
class TFmsearchsingle : public QDialog {
    Q_OBJECT
public:
    explicit TFmsearchsingle(QWidget *parent = nullptr);

    platform::SqlStatement ResultSQL;
    // What ResultSQL looks for, as the title of its list names it.
    QString ResultCondition;

    QTabWidget *PageControl1 = nullptr;
    QLineEdit *CbB_Dept = nullptr;
    QToolButton *SBtn_Dept = nullptr;
    QLabel *Lbl_DeptNo = nullptr;
    QComboBox *CbB_postType = nullptr;

    QComboBox *CbB_CondText = nullptr;
    QComboBox *CbB_Name = nullptr;

    QComboBox *CbB_ContextDate = nullptr;
    QWidget *Pnl_Number = nullptr;
    QComboBox *CbB_SignNum = nullptr;
    QSpinBox *Sedt_searchTextDate = nullptr;
    QWidget *Pnl_Date = nullptr;
    QComboBox *CbB_Sign = nullptr;
    QSpinBox *SpinEditYear = nullptr;
    QComboBox *CbB_Month = nullptr;
    QComboBox *CbB_Day = nullptr;

    QComboBox *CbB_EmExtraInfo = nullptr;
    QLineEdit *Edt_EmExtraInfo = nullptr;

    QComboBox *CbB_EmCustInfoText = nullptr;
    QStringList EmCustInfoFields; // the column of each entry of CbB_EmCustInfoText
    QComboBox *CbB_EmCustInfoSearch = nullptr;

    QPushButton *BBtn_Ok = nullptr;
    QPushButton *BBtn_Cancel = nullptr;

    // Handlers.
    void CbB_CondTextChange();
    void CbB_ContextDateChange();
    void CbB_SignNumChange();
    void CbB_postTypeChange();
    void SBtn_DeptClick();
    void BBtn_OkClick();
    void BBtn_CancelClick();

    // The number spin's text as typed (empty after the user cleared it).
    QString numberSpinText() const;
    void setNumberSpinText(const QString &text);

private:
    QWidget *buildFieldPage();
    QWidget *buildDatePage();
    QWidget *buildPairPage();
    QWidget *buildLayoutPage();
    void loadLayoutColumns();
    searches::SingleSearchForm form() const;
};

inline QPointer<TFmsearchsingle> Fmsearchsingle;

// The calling protocol: the dialog over `owner`, modal; the trimmed statement
// after OK, nothing after Cancel. The dialog is released on every path.
std::optional<platform::SqlStatement> RunSingleSearch(QWidget *owner);
