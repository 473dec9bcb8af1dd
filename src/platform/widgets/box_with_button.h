#pragma once

class QHBoxLayout;
class QWidget;

namespace platform {

// A box with its small button (a picker's "…") close to its right; the box
// takes the row's spare width.
QHBoxLayout *boxWithButton(QWidget *box, QWidget *button);

} // namespace platform
