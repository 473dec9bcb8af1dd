#pragma once

#include "platform/db/query.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace platform {
class QueryTableModel;
}

// Picks one employee by department and status or by a search on number or
// name. The caller creates it, shows it modally and, only after OK, reads
// the Emply* results.
class TFmEmpSelect : public QDialog {
    Q_OBJECT
public:
    explicit TFmEmpSelect(QWidget *parent = nullptr);
    ~TFmEmpSelect() override;

    // Results, valid after OK.
    int EmplyID = 0;
    QString EmplyNo;
    QString EmplyName;
    QString EmplySex;
    QString EmplyDept;
    QString EmplyDeptNo;
    // Set by some callers before the show; the dialog does not use it.
    int AddAllNode = 0;

    QComboBox *CbB_HumSort = nullptr;
    QTreeWidget *TV_left = nullptr;
    QStringList DeptCodes; // the code of every node of TV_left, at its absolute index
    QLineEdit *Edt_SearchEm = nullptr;
    QToolButton *SBtn_SearchEm = nullptr;
    QTableView *DBG_Main = nullptr;
    QPushButton *BBT_Ok = nullptr;
    QPushButton *BBT_Exit = nullptr;
    platform::Query AQ_EmlistT;

    // Kinds 0-4: the status box's entries on a department subtree (`text` is
    // the code); kind 10: number or name containing `text`.
    void SearchEmployees(const QString &text, int kind);

    // Handlers.
    void FormShow();
    void TV_leftClick();
    void Edt_SearchEmEnter();
    void SBtn_SearchEmClick();
    void DBG_MainCellClick();
    void DBG_MainDblClick();
    void BBT_OkClick();
    void BBT_ExitClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int currentRow() const;
    void refreshGrid();

    platform::QueryTableModel *m_model = nullptr;
};

inline QPointer<TFmEmpSelect> FmEmpSelect;
