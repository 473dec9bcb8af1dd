/*
 * Keeps the editor's display and stored texts in step and records each nonblank state in a ring of
 * undo slots; Check and the Saved accessors give what the dialog's save uses.
 */
#include "payroll/suits/formula_editing.h"

#include "payroll/formula/formula_check.h"
#include "payroll/formula/formula_text.h"
#include "platform/db/db_error.h"

namespace payroll {

void FormulaEditing::modifyFm(const QString &display, const QString &stored)
{
    m_memo += display;
    m_stored += stored;
    if (m_memo.trimmed().isEmpty())
        return;
    // Slots run 1 to 10 and wrap: index 0 or 10 goes to 1, 3 goes to 4; each slot holds the whole
    // text after the step.
    m_undoIndex = m_undoIndex % UndoSlotCount + 1;
    m_slots[m_undoIndex] = {m_memo, m_stored};
    m_undoEnabled = true;
}

void FormulaEditing::AddItem(int itemNo, const QString &name)
{
    modifyFm(QStringLiteral(" ") + name + QStringLiteral(" "), itemToken(itemNo) + QStringLiteral(" "));
}

void FormulaEditing::AddSymbol(const QString &symbol) { modifyFm(symbol, symbol); }

void FormulaEditing::TakeCurrent(const QString &display, const QString &stored) { modifyFm(display, stored); }

void FormulaEditing::UndoOperation()
{
    // From index 0 the previous is -1 and undo turns off; an empty slot, never filled or cleared
    // by an earlier undo, ends undo too.
    const int previous = m_undoIndex == 1 ? UndoSlotCount : m_undoIndex - 1;
    if (previous < 1 || m_slots[previous].display.isEmpty()) {
        m_undoEnabled = false;
        return;
    }
    m_slots[m_undoIndex] = {};
    m_undoIndex = previous;
    m_memo = m_slots[previous].display;
    m_stored = m_slots[previous].stored;
}

// The undo ring is left as it is.
void FormulaEditing::Clear()
{
    if (m_memo.isEmpty())
        return;
    m_memo.clear();
    m_stored.clear();
}

FormulaEditing::Verdict FormulaEditing::Check(int itemNo) const
{
    QString rest = m_stored;
    const QString own = itemToken(itemNo);
    // Only the first occurrence of the item's own token is removed; any ":g" left after that makes
    // the verdict SelfReference.
    const qsizetype at = rest.indexOf(own);
    if (at >= 0) {
        rest.remove(at, own.size());
        if (rest.contains(QStringLiteral(":g")))
            return Verdict::SelfReference;
    }
    try {
        testFormula(m_stored);
    } catch (const platform::DbError &) {
        return Verdict::Invalid;
    }
    return Verdict::Saved;
}

QString FormulaEditing::SavedText() const { return m_memo.trimmed().left(FormulaTextBuilder::MaxDisplayLength); }

QString FormulaEditing::SavedFormula() const { return m_stored.trimmed(); }

} // namespace payroll
