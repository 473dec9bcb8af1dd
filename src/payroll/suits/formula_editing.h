#pragma once

#include <QString>
#include <array>

namespace payroll {

// The formula being put together in the formula editor: the display text as
// the memo shows it and the stored form beside it, with a ring of ten undo
// slots. Pieces come only from the set's items and the keypad.
class FormulaEditing {
public:
    static constexpr int UndoSlotCount = 10;
    struct Slot {
        QString display;
        QString stored;
    };

    const QString &MemoText() const { return m_memo; }
    const QString &StoredFormula() const { return m_stored; }
    int UndoIndex() const { return m_undoIndex; }
    bool UndoEnabled() const { return m_undoEnabled; }

    // ModifyFm with an item: " name " to the memo, token + " " to the stored form.
    void AddItem(int itemNo, const QString &name);
    // ModifyFm with a keypad symbol: the caption to both.
    void AddSymbol(const QString &symbol);
    // The current formula taken in as one piece when the editor opens.
    void TakeCurrent(const QString &display, const QString &stored);
    void UndoOperation();
    void Clear();

    enum class Verdict { Saved, SelfReference, Invalid };
    // The self-reference rule and the test of the stored form.
    Verdict Check(int itemNo) const;
    // What is saved: the trimmed memo cut to 250 characters, the trimmed stored form.
    QString SavedText() const;
    QString SavedFormula() const;

private:
    void modifyFm(const QString &display, const QString &stored);

    QString m_memo;
    QString m_stored;
    std::array<Slot, UndoSlotCount + 1> m_slots; // 1..10 used
    int m_undoIndex = 0;
    bool m_undoEnabled = false;
};

namespace FormulaMessages {
inline const QString ErrorCaption = QStringLiteral("错误！");
inline const QString Missing = QStringLiteral("您要编辑公式的项目并不存在！");
inline const QString SelfReference = QStringLiteral("在有其它工资项目参与计算的情况下，公式中不能调用本项目！");
inline const QString Invalid = QStringLiteral("您定义的公式错误！");
inline const QString SavedCaption = QStringLiteral("提示！");
inline const QString Saved = QStringLiteral("您定义的公式已经成功保存！");
} // namespace FormulaMessages

} // namespace payroll
