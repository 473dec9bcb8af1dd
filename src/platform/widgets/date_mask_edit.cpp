#include "platform/widgets/date_mask_edit.h"

#include "platform/ui/dialogs.h"
#include "platform/text/date_text.h"

#include <QFocusEvent>
#include <QTimer>

namespace platform {

void caretToEmptyDate(QLineEdit *box)
{
    if (isUntouchedDateText(box->displayText()))
        box->setSelection(0, 1);
}

DateMaskEdit::DateMaskEdit(QWidget *parent, Kind kind) : QLineEdit(parent)
{
    setInputMask(kind == Date ? QStringLiteral("0000-00-00; ") : QStringLiteral("0000-00; "));
}

QString DateMaskEdit::value() const
{
    const QString text = editText();
    return isUntouchedDateText(text) ? QString() : text;
}

bool DateMaskEdit::checkOnExit()
{
    if (isUntouchedDateText(editText()))
        return true;
    const QString completed = normalizeDateText(editText());
    if (completed.size() > 5) {
        setText(completed);
        return true;
    }
    notice(QStringLiteral("错误"), QStringLiteral("日期输入错误!"), DialogIcon::Error);
    return false;
}

void DateMaskEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    caretToEmptyDate(this);
}

void DateMaskEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // However the box got the focus (a window opening, a click, Tab), typing
    // into an untouched box starts at its first place.
    caretToEmptyDate(this);
}

void DateMaskEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A window going inactive is no leaving of the box.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (!checkOnExit())
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

} // namespace platform
