#pragma once

#include "support/server_loss_sweep.h"

#include <QList>
#include <QStringList>
#include <functional>

class QWidget;

namespace testing_support {

// The choices a window offers as the checks over every window take them:
// every selector (a row of each list and tree, a tab, a combo box's next
// choice, a spin box or date box stepped, a tick, a panel), no command.
QList<UserStep> selectorStepsOf(QWidget *window, const QStringList &leftOut);

// The window opened as a user starts on it: a choice it leaves empty (a
// month) made first and, when `rowsTaken`, its rows chosen as the checks
// take them (the one between the first and the last last). nullptr when it
// did not open.
QWidget *openWithChoicesMade(const std::function<QWidget *()> &open, const QStringList &leftOut, bool rowsTaken);

} // namespace testing_support
