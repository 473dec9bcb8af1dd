/*
 * Puts a check box and a calendar-popup date box side by side. Ticking enables the date box, and
 * both a tick change and a date change emit changed(), so a watcher needs only that one signal.
 */
#include "platform/widgets/checked_date_edit.h"

#include "platform/clock.h"
#include "platform/text/date_text.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

namespace platform {

CheckedDateEdit::CheckedDateEdit(QWidget *parent) : QWidget(parent)
{
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("check"));
    m_check->setChecked(true);
    m_edit = new QDateEdit(Clock::today(), this);
    m_edit->setObjectName(QStringLiteral("date"));
    m_edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_edit->setCalendarPopup(true);
    // Focus given to this widget lands on the date box, not the check box.
    setFocusProxy(m_edit);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_check);
    layout->addWidget(m_edit, 1);

    // toggled fires only on a real change, so setting the tick it already has emits nothing.
    connect(m_check, &QCheckBox::toggled, this, [this](bool on) {
        m_edit->setEnabled(on);
        emit changed();
    });
    connect(m_edit, &QDateEdit::dateChanged, this, [this] { emit changed(); });
}

bool CheckedDateEdit::isChecked() const { return m_check->isChecked(); }

void CheckedDateEdit::setChecked(bool checked) { m_check->setChecked(checked); }

QDate CheckedDateEdit::date() const { return m_edit->date(); }

void CheckedDateEdit::setDate(const QDate &date) { m_edit->setDate(date); }

QString CheckedDateEdit::text() const { return isChecked() ? shortDateText(date()) : QString(); }

// An invalid date leaves the shown date untouched, so ticking again brings back the last date. The
// date is set before the tick, so the changed() from ticking already sees it.
void CheckedDateEdit::setDateOrNone(const QDate &date)
{
    if (date.isValid())
        setDate(date);
    setChecked(date.isValid());
}

} // namespace platform
