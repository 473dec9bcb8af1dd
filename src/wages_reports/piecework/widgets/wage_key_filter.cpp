/*
 * Filters key presses on one line edit through piecework::decideWageKey. The filter is the edit's
 * child, so it is destroyed with the edit.
 */
#include "wages_reports/piecework/widgets/wage_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>

WageKeyFilter::WageKeyFilter(QLineEdit *edit, piecework::WageKeyRule rule)
    : QObject(edit), m_edit(edit), m_rule(std::move(rule))
{
}

WageKeyFilter *WageKeyFilter::install(QLineEdit *edit, const piecework::WageKeyRule &rule)
{
    auto *filter = new WageKeyFilter(edit, rule);
    edit->installEventFilter(filter);
    return filter;
}

bool WageKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    QChar typed;
    // Backspace goes in as piecework::Backspace; any other key counts only as one printable
    // character typed without Ctrl, Alt or Meta.
    if (key->key() == Qt::Key_Backspace)
        typed = piecework::Backspace;
    else if (key->text().size() == 1 && key->text().at(0).isPrint()
             && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        typed = key->text().at(0);
    else
        return false;
    const piecework::WageKeyDecision d = piecework::decideWageKey(m_rule, m_edit->text(), typed);
    if (d.text != m_edit->text()) {
        m_edit->setText(d.text);
        m_edit->setCursorPosition(0);
    }
    // A refused key is eaten; an accepted one still reaches the edit.
    return !d.accepted;
}
