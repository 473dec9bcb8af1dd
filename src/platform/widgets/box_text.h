#pragma once

#include <QString>

class QWidget;

namespace platform {

// The text an entry box holds, whatever its kind: a date box's value, a line
// edit's or memo's text, a drop-down's current text; empty for other widgets.
QString boxText(const QWidget *box);

// Puts a text into an entry box of any of those kinds. A drop-down that takes
// no typing selects the entry with that text (none for an empty text).
void setBoxText(QWidget *box, const QString &text);

} // namespace platform
