#pragma once

#include "core/codelists/code_list_service.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

// The code-list editor: the user picks a list kind and adds, renames and
// deletes its entries. One instance, shown modeless; the rules live in
// CodeListService.
class TFrmOAInfoSet : public QWidget {
    Q_OBJECT
public:
    explicit TFrmOAInfoSet(QWidget *parent = nullptr);

    // The list kind chosen (sthrmsBaseInfo.iType), 0 until one is chosen.
    int InfoType = 0;

    // False (after its box) when the read failed: the list stays.
    bool LoadInfoList(int kind);
    bool InsertInfo(const QString &text);
    bool RenameInfo(const CodeListEntry &read, const QString &text);
    bool DeleteInfo(const CodeListEntry &read);

    // Handlers.
    void FormShow();
    void CbB_SetInfoChange();
    void BitBtnAddClick();
    void BitBtnEditClick();
    void BitBtnDeletClick();
    void BitBtnRushClick();
    void BitBtn_CloseClick();
    void N_AddClick(); // popup "增加"
    void LV_InfoSetDblClick();

    QComboBox *CbB_SetInfo = nullptr;
    QLineEdit *EdtInput = nullptr;
    QPushButton *BitBtnAdd = nullptr;
    QPushButton *BitBtnEdit = nullptr;
    QPushButton *BitBtnDelet = nullptr;
    QPushButton *BitBtnRush = nullptr;
    QPushButton *BitBtn_Close = nullptr;
    QMenu *PMenuSetInfo = nullptr;
    QTreeWidget *LV_InfoSet = nullptr;
    QStatusBar *SB_Infoset = nullptr;
    QLabel *SB_InfosetPanel0 = nullptr;
    QLabel *SB_InfosetPanel1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Steps shared by every way of adding: refuses an empty or listed text.
    bool acceptNewText(const QString &text);
    void showSelectionImages();

    CodeListService m_service;
    bool m_kindsAppended = false;
};

inline QPointer<TFrmOAInfoSet> FrmOAInfoSet;
