#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace platform {

// A label the user never sees: it carries a value that an opener hands to
// the window (a set number, a month, a department code).
QLabel *hiddenLabel(QWidget *parent, const QString &name, const QString &text = {});

} // namespace platform
