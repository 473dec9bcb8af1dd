/*
 * Two-way binding between edit controls and fields of a RecordSet's current row. Each bind stores
 * the control with its field, connects the control's change signal to write and shows the field at
 * once; an observer on the set shows every bound control again on each change of the set. Two
 * flags keep the two directions apart: m_showing keeps text put in by show from being written
 * back, and m_writing keeps a write from re-showing the controls while the user types.
 */
#include "hr_records/widgets/record_field_binder.h"

#include "platform/db/record_set.h"
#include "platform/ui/guarded_slot.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// A masked box's field holds its edit text, blanks and literals included, as
// the record set's rules expect ("    -  -  " for an untouched date).
QString editValue(const QLineEdit *edit)
{
    return edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
}

} // namespace

RecordFieldBinder::RecordFieldBinder(platform::RecordSet &set, QObject *parent) : QObject(parent), m_set(set)
{
    // The observer's id is kept so the destructor can remove it; after that the lambda, which uses
    // this, is no longer called.
    m_observer = m_set.addObserver([this](const platform::RecordSetChange &) {
        // The control being typed into keeps its text (and its caret).
        if (!m_writing)
            showFields();
    });
}

RecordFieldBinder::~RecordFieldBinder() { m_set.removeHook(m_observer); }

void RecordFieldBinder::bind(QLineEdit *edit, const QString &field)
{
    // The control is held through a QPointer, so one destroyed before the binder becomes null and
    // show skips it.
    m_bindings.append({edit, field});
    connect(edit, &QLineEdit::textChanged, this, GuardedSlot(this, [this, edit, field]() {
                if (!m_showing)
                    write(field, editValue(edit));
            }));
    // Shown at once, so a control bound after the set is opened shows the current field without
    // waiting for a change.
    show(m_bindings.last());
}

void RecordFieldBinder::bind(QPlainTextEdit *memo, const QString &field)
{
    m_bindings.append({memo, field});
    connect(memo, &QPlainTextEdit::textChanged, this, GuardedSlot(this, [this, memo, field]() {
                if (!m_showing)
                    write(field, memo->toPlainText());
            }));
    show(m_bindings.last());
}

void RecordFieldBinder::bind(QComboBox *combo, const QString &field)
{
    m_bindings.append({combo, field});
    // Editable lists write on each edit-text change; pick-only lists only on activated, which
    // comes from a user choice, so setCurrentIndex in show writes nothing.
    if (combo->isEditable())
        connect(combo, &QComboBox::editTextChanged, this, GuardedSlot(this, [this, field](const QString &text) {
                    if (!m_showing)
                        write(field, text);
                }));
    else
        connect(combo, &QComboBox::activated, this, GuardedSlot(this, [this, combo, field](int index) {
                    if (!m_showing)
                        write(field, combo->itemText(index));
                }));
    show(m_bindings.last());
}

void RecordFieldBinder::showFields()
{
    for (const Binding &binding : std::as_const(m_bindings))
        show(binding);
}

QString RecordFieldBinder::fieldText(const QString &field) const
{
    // Without an active set, before the first row (recNo below 1) or past the last, every field
    // reads as empty; a field the set lacks reads empty too.
    const bool onRow = m_set.isActive() && m_set.recNo() >= 1 && !m_set.eof();
    return onRow && m_set.hasField(field) ? m_set.asString(field) : QString();
}

void RecordFieldBinder::show(const Binding &binding)
{
    if (!binding.widget)
        return;
    const QString text = fieldText(binding.field);
    m_showing = true;
    if (auto *edit = qobject_cast<QLineEdit *>(binding.widget)) {
        // Text is put in only when it differs, so a show that changes nothing leaves the caret and
        // mask of the box alone.
        if (editValue(edit) != text)
            edit->setText(text);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(binding.widget)) {
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    } else if (auto *combo = qobject_cast<QComboBox *>(binding.widget)) {
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text, Qt::MatchExactly));
    }
    m_showing = false;
}

void RecordFieldBinder::write(const QString &field, const QString &text)
{
    // A write is skipped when the set is closed, lacks the field, or already holds the text, so
    // echoing the current value never puts the row into the edit state.
    if (!m_set.isActive() || !m_set.hasField(field) || fieldText(field) == text)
        return;
    m_writing = true;
    // When setValue throws, m_writing is cleared before the exception goes on, so later changes of
    // the set are still shown.
    try {
        m_set.setValue(field, text);
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
}
