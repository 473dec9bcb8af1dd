/*
 * Filters the key presses of one amount line edit so that only digits, "-", backspace and a single
 * "." reach it. Any character key typed into an empty box first fills the box with the mask text,
 * selected, so the key that follows replaces it. The filter is parented to the box, which
 * therefore frees it.
 */
#include "wages_reports/timewage/widgets/amount_key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace timewage {

AmountKeyFilter::AmountKeyFilter(QLineEdit *box, const QString &mask) : QObject(box), m_box(box), m_mask(mask)
{
    box->installEventFilter(this);
}

bool AmountKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // Events for other objects, and every event other than a key press, pass through unfiltered.
    if (watched != m_box || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString typed = key->text();
    // Keys without a character (arrows, Delete, Home) and Enter are no typing.
    if (typed.size() != 1 || typed == QStringLiteral("\r") || typed == QStringLiteral("\n")
        || typed == QStringLiteral("\t"))
        return false;
    // The refill happens before the character is judged, so even a refused key leaves the selected
    // mask text in the box.
    if (m_box->text().isEmpty()) {
        m_box->setText(m_mask);
        m_box->selectAll();
    }
    const QChar c = typed.front();
    if (c == u'\b' || (c >= u'0' && c <= u'9') || c == u'-')
        return false;
    // A "." is let through only while the text has none; a second one falls to the refusal below.
    if (c == u'.' && !m_box->text().contains(u'.'))
        return false;
    return true;
}

void installAmountKeyFilter(QLineEdit *box, const QString &mask) { new AmountKeyFilter(box, mask); }

} // namespace timewage
