#pragma once

#include "core/layouts/column_layout_store.h"

#include <QDialog>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TDMhrms;

// "自定义人员档案列头": the editor of the employee column layouts.
class TFmCustomHumanList : public QDialog {
    Q_OBJECT
public:
    explicit TFmCustomHumanList(TDMhrms &dm, QWidget *parent = nullptr);

    // One column of the grid, left to right.
    struct GridColumn {
        QString title;
        QString field;
        QString kind; // "1", "2", "3" custom; "0" or empty otherwise
        int width = 0;
        bool operator==(const GridColumn &) const = default;
    };
    std::vector<GridColumn> gridColumns() const;
    void setGridColumns(const std::vector<GridColumn> &columns);

    int currentLayout() const { return m_layout; }
    int selectedColumn() const { return m_selectedColumn; }

    // Operations.
    void LoadLayouts();
    void LoadLayoutColumns(int layout);
    void SaveListLayout(int layout);
    void RenameLayout(const QString &name, int layout);
    void DeleteLayout(int layout);
    void FieldCatalog();

    // Handlers.
    void FormShow();
    void LV_leftClick(QTreeWidgetItem *item);
    void Btn_AddClick();
    void Btn_ModifyClick();
    void Btn_DeleteClick();
    void SG_HumanMouseDown(int column);
    void SG_HumanColumnMoved(int fromIndex, int toIndex);
    void Btn_ModifyTitleClick();
    void Btn_DeleteTitleClick();
    void Btn_SaveClick();
    void Btn_ExtraClick();
    void Btn_InsertClick();
    void Btn_InitOkClick();

    QTreeWidget *LV_left;
    QLineEdit *Edt_Sort;
    QTableWidget *SG_Human;
    QLineEdit *Edt_Title;
    QPushButton *Btn_ModifyTitle;
    QLabel *Lbl_Count;
    QLabel *Lbl_Show;
    QWidget *Pnl_Extra;
    QComboBox *CbB_Title;
    QComboBox *CbB_FieldName;
    QCheckBox *ChB_Init;
    QPushButton *Btn_InitOk;
    QPlainTextEdit *Mm_help;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QTreeWidgetItem *selectedLayoutRow() const;
    // The chosen layout other than the system's own; tells the user otherwise.
    std::optional<int> chosenCustomLayout() const;
    void showColumnCount();
    void paintGrid();
    void selectColumn(int column);

    // The layout's name as the list shows it.
    QString listedName(int layout) const;
    // A write refused because another copy changed the layouts since they
    // were read: its box, then the list read again.
    void refusedOverAnotherCopy();

    TDMhrms &m_dm;
    int m_layout = 0;
    // The columns of the layout m_readLayout as last read or saved, what its
    // next save checks; layouts added here and not saved yet.
    int m_readLayout = -1;
    std::vector<column_layouts::LayoutColumn> m_readColumns;
    QSet<int> m_unsaved;
    int m_selectedColumn = 0; // 0: none
    bool m_sortBoxUntouched = true;
};

// Opens the editor modally with `owner` as its owner and releases it after.
void ShowCustomHumanList(TDMhrms &dm, QWidget *owner);
