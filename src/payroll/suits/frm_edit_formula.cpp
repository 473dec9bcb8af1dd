/*
 * Dialog that builds a salary item's formula: LoadFormula fills the item list of set SuitNo and
 * takes item ItemNo's stored formula into a FormulaEditing, item double-clicks and keypad presses
 * append to it, and each action ends in showEditing so the memo and the undo button follow the
 * editing state. Save runs the editing's check, writes through m_store and reports the outcome; a
 * record changed elsewhere restarts the editing from the stored formula.
 */
#include "payroll/suits/frm_edit_formula.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/db/db_error.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/box_looks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QColor kAlternateRow(0xEE, 0xEE, 0xEE);
}

TFrmEditFormula::TFrmEditFormula(QWidget *parent)
    : QDialog(parent), m_store(DMhrms->ADOConnectionHrms, [](int type) { return DMhrms->NextSerialNo(type); })
{
    setObjectName(QStringLiteral("FrmEditFormula"));
    setWindowTitle(QStringLiteral("公式编辑"));
    resize(560, 420);

    auto *fixed = new QLabel(QStringLiteral("当前编辑项目："), this);
    LabelItem = new QLabel(this);
    LabelItem->setObjectName(QStringLiteral("LabelItem"));
    MemoFormula = new QPlainTextEdit(this);
    MemoFormula->setObjectName(QStringLiteral("MemoFormula"));
    MemoFormula->setReadOnly(true);
    platform::lookReadOnly(MemoFormula);

    LV_Item = new QTreeWidget(this);
    LV_Item->setObjectName(QStringLiteral("LV_Item"));
    LV_Item->setHeaderLabels({QStringLiteral("可用于编辑的工资项目")});
    LV_Item->setRootIsDecorated(false);
    connect(LV_Item, &QTreeWidget::itemDoubleClicked, this, GuardedSlot(this, [this](QTreeWidgetItem *item) { LV_ItemDblClick(item); }));

    PanelSymbl = new QWidget(this);
    PanelSymbl->setObjectName(QStringLiteral("PanelSymbl"));
    auto *keys = new QGridLayout(PanelSymbl);
    // Five keypad rows of differing length; each button passes its caption as both the display and
    // the stored piece.
    const QStringList rows[] = {{"(", ")"}, {"7", "8", "9", "+"}, {"4", "5", "6", "-"}, {"1", "2", "3", "*"},
                                {"0", ".", "/"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            auto *key = new QPushButton(rows[r][c], PanelSymbl);
            key->setAutoDefault(false);
            key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // Copied so each lambda keeps its own symbol.
            const QString symbol = rows[r][c];
            connect(key, &QPushButton::clicked, this, GuardedSlot(this, [this, symbol] { SymbolClick(symbol); }));
            keys->addWidget(key, r, c);
        }
    }

    BBT_Save = new QPushButton(QStringLiteral("保存"), this);
    BBT_Save->setDefault(true);
    BBT_Undo = new QPushButton(QStringLiteral("撤消操作"), this);
    // Starts off; showEditing turns it on once the editing has an undo step.
    BBT_Undo->setEnabled(false);
    BBT_Clear = new QPushButton(QStringLiteral("清空"), this);
    BBT_Exit = new QPushButton(QStringLiteral("退出"), this);
    connect(BBT_Save, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBT_SaveClick(); }));
    connect(BBT_Undo, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBT_UndoClick(); }));
    connect(BBT_Clear, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBT_ClearClick(); }));
    // Exit rejects the dialog without saving.
    connect(BBT_Exit, &QPushButton::clicked, this, GuardedSlot(this, &QDialog::reject));

    auto *status = new QStatusBar(this);
    status->addWidget(new QLabel(QStringLiteral("备注："), status));
    status->addWidget(new QLabel(QStringLiteral("公式计算可以支持加、减、乘、除、括号等四则运算"), status), 1);

    auto *top = new QHBoxLayout;
    top->addWidget(fixed);
    top->addWidget(LabelItem, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(LV_Item, 1);
    middle->addWidget(PanelSymbl, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BBT_Save, BBT_Undo, BBT_Clear, BBT_Exit})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(MemoFormula);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    layout->addWidget(status);
}

bool TFrmEditFormula::LoadFormula()
{
    // Both are cleared but m_editing is not, so a second load must follow a fresh FormulaEditing,
    // as the save path does.
    MemoFormula->clear();
    LV_Item->clear();
    QList<payroll::SalaryItemRow> items;
    if (!platform::succeeded(m_store.LoadItems(SuitNo.toInt(), items)))
        return false;
    for (int i = 0; i < items.size(); ++i) {
        auto *row = new QTreeWidgetItem(LV_Item, {items[i].name, QString::number(items[i].itemNo),
                                                  QString::number(items[i].kind)});
        // The item number rides on column 0 for LV_ItemDblClick.
        row->setData(0, Qt::UserRole, items[i].itemNo);
        // Every second row, starting with the second, gets the grey background.
        if (i % 2 == 1)
            row->setBackground(0, kAlternateRow);
    }
    payroll::SalaryItemRow item;
    bool found = false;
    if (!platform::succeeded(m_store.LoadItem(ItemNo.toInt(), item, found)))
        return false;
    if (!found) {
        platform::notice(payroll::FormulaMessages::ErrorCaption, payroll::FormulaMessages::Missing,
                         platform::DialogIcon::Error);
        return false;
    }
    m_item = item;
    // An item without formula text starts empty; one with text becomes the first undo slot,
    // provided it is not blank.
    if (!item.formulaText.isEmpty())
        m_editing.TakeCurrent(item.formulaText, item.formula);
    showEditing();
    return true;
}

void TFrmEditFormula::showEditing()
{
    MemoFormula->setPlainText(m_editing.MemoText());
    BBT_Undo->setEnabled(m_editing.UndoEnabled());
}

void TFrmEditFormula::LV_ItemDblClick(QTreeWidgetItem *item)
{
    // A null item adds nothing.
    if (!item)
        return;
    m_editing.AddItem(item->data(0, Qt::UserRole).toInt(), item->text(0));
    showEditing();
}

void TFrmEditFormula::SymbolClick(const QString &symbol)
{
    m_editing.AddSymbol(symbol);
    showEditing();
}

void TFrmEditFormula::BBT_UndoClick()
{
    m_editing.UndoOperation();
    showEditing();
}

void TFrmEditFormula::BBT_ClearClick()
{
    m_editing.Clear();
    showEditing();
}

void TFrmEditFormula::BBT_SaveClick()
{
    using payroll::FormulaEditing;
    namespace msg = payroll::FormulaMessages;
    const FormulaEditing::Verdict verdict = m_editing.Check(ItemNo.toInt());
    // Self-reference stops before any write and keeps the editing, so the user can change the
    // formula.
    if (verdict == FormulaEditing::Verdict::SelfReference) {
        platform::notice(msg::ErrorCaption, msg::SelfReference, platform::DialogIcon::Error);
        return;
    }
    if (verdict == FormulaEditing::Verdict::Saved) {
        try {
            // m_item came from LoadFormula; only its item number is set again from ItemNo.
            m_item.itemNo = ItemNo.toInt();
            m_store.SaveFormula(m_item, m_editing.SavedText(), m_editing.SavedFormula());
            platform::notice(msg::SavedCaption, msg::Saved, platform::DialogIcon::Information);
            return;
        } catch (const platform::RecordChangedError &) {
            // Nothing was saved: the set's items and the formula as stored.
            platform::tell(platform::RecordChangedError::notice());
            // Discards the editing so LoadFormula, which appends, starts from the stored formula.
            m_editing = payroll::FormulaEditing();
            LoadFormula();
            return;
        } catch (const platform::DbError &) {
        }
    }
    // A database error while saving falls through to the same message as a formula that failed its
    // test.
    platform::notice(msg::ErrorCaption, msg::Invalid, platform::DialogIcon::Error);
}
