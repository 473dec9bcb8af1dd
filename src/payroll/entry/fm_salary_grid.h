#pragma once

#include "payroll/formula/suit_items.h"
#include "payroll/month/salary_month.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// The grid entry "表格编辑模式": every salary row of a month, set and batch
// of a department subtree, one line per employee and one column per item. A
// changed line is computed and saved when the user leaves it or closes.
// Lines are the grid's rows from 0; columns are numbered as the grid has them:
// 0 line number, 1 employee number, 2 name, 3 batch, 4 set, 5 employee id,
// 6 month (3 to 6 hidden), the chosen employee columns, then the items.
class TFmSalaryGrid : public QDialog {
    Q_OBJECT
public:
    explicit TFmSalaryGrid(QWidget *parent = nullptr);

    // --- preset by the opener
    QString SuitNo;
    QString BatchNo;
    QString DeptNo;
    QString DeptName;
    QString SalaryDate;

    // --- state
    int ItemCount = 0;
    payroll::TSuitArray GridItems;
    bool Loading = false;
    int FirstCol = 1;
    // Marked lines and columns: visual only.
    QSet<int> SelectedRows;
    QSet<int> SelectedCols;
    bool RowSelectMode = false;
    int AnchorRow = -1;
    bool AllSelected = false;

    int FirstItemColumn() const;
    bool IsItemColumn(int column) const;

    // --- steps, public for tests
    void LoadGrid();
    void ApplyGridSizes();
    bool RowModified() const;
    void RecountGridRow(int row);
    void RestoreRowCells(int row);
    void ReadRowValues(int row);
    // Saves the line; false when another copy changed or deleted its row
    // (or made the month anew) since the grid read it: nothing was written,
    // the box was shown and the grid read again.
    bool SaveLine(int row);
    // The grid's cell-selection logic when the cell (column, row) is left for (toColumn, toRow).
    void LeaveCell(int column, int row, int toColumn, int toRow);
    // Asks about a changed current line; false when the window must stay open.
    bool CloseCheck();
    // Where a navigation key moves from (column, row): x is the column, y the row.
    QPoint NextCell(int key, int column, int row) const;
    // Whether a typed character may go into the cell (column) holding `text`.
    bool AcceptsKey(int column, const QString &text, QChar ch) const;

    // A click on the cell (column, row); row -1 is the header line.
    void GridMouseDown(int column, int row, Qt::KeyboardModifiers modifiers);
    // Whether the cell is drawn marked.
    bool IsMarked(int column, int row) const;

    // --- handlers
    void BBT_OKClick();
    void ChB_ShowGrindLineClick();
    void SBtn_RefreshClick();

    QTableWidget *SGd_Detail = nullptr;
    QPushButton *BBT_OK = nullptr;
    QPushButton *SBtn_Refresh = nullptr;
    QPushButton *SBtn_Close = nullptr;
    QLineEdit *Ed_RowHeight = nullptr;
    QLineEdit *Ed_ColWidth = nullptr;
    QSpinBox *SE_FontSize = nullptr;
    QCheckBox *ChB_ShowGrindLine = nullptr;
    QCheckBox *CheckBox1 = nullptr;
    QCheckBox *ChB_AutoSave = nullptr;
    QLabel *SB_Dept = nullptr;
    QLabel *SB_Count = nullptr;
    QLabel *SB_Date = nullptr;
    QLabel *SB_Suit = nullptr;

    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public:
    void reject() override;

private:
    QString format(long double value) const;
    // The month's items and each line's items as the grid read them (an
    // empty value as 0), or as its own save left them: what a save checks.
    QList<payroll::SalaryMonthItem> m_monthItems;
    std::vector<std::vector<double>> m_linesAsRead;
    void commitEditor();
    bool m_shown = false;
};

inline QPointer<TFmSalaryGrid> FmSalaryGrid;
