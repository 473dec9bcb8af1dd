#pragma once

#include <QString>
#include <vector>

namespace payroll {

// One salary item during computation.
struct TMySuit {
    QString ItemNo;           // the item number as text: the key by which tokens find the item
    QString Formula;          // the stored formula; empty when the item keeps its value
    QString Name;             // the item's name, for messages about its formula or value
    long double Value = 0.0L; // the current value
    long double SavedValue = 0.0L; // the value as loaded (the grid entry compares against it)
    // The value as formulas read it (itemOperand), kept with the value it was
    // made from so that an item read by many formulas converts once.
    mutable long double OperandOf = 0.0L;
    mutable long double Operand = 0.0L;
};

// The items of a set or month: element 0 is not used, element k (1..n) is the
// k-th item in ascending item number and is written to column fItem<k>.
class TSuitArray {
public:
    int itemCount() const { return m_items.empty() ? 0 : int(m_items.size()) - 1; }
    // Makes elements 1..n (keeping those already there).
    void setItemCount(int n) { m_items.resize(size_t(n) + 1); }
    void clear() { m_items.clear(); }

    TMySuit &operator[](int k) { return m_items[size_t(k)]; }
    const TMySuit &operator[](int k) const { return m_items[size_t(k)]; }

    // The element whose item number is the given one, both compared without
    // surrounding blanks (a token's number may carry them); 0 when there is none.
    int indexOfItem(const QString &itemNo) const;

private:
    std::vector<TMySuit> m_items;
};

// The process-wide array filled while a month is created and by the card
// entry before it saves.
extern TSuitArray SuitItems;

} // namespace payroll
