/*
 * Opens a window and brings it to a user's starting state by taking selector steps: combo box
 * choices first, then rows.
 */
#include "support/window_afresh.h"

#include "support/going_on.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

namespace testing_support {

QList<UserStep> selectorStepsOf(QWidget *window, const QStringList &leftOut)
{
    QList<UserStep> steps;
    // A null or hidden window gives no steps, and command steps are dropped.
    if (window && window->isVisible())
        for (const UserStep &step : stepsOf(window, leftOut, {.everySelector = true}))
            if (step.kind != UserStep::Command)
                steps << step;
    return steps;
}

QWidget *openWithChoicesMade(const std::function<QWidget *()> &open, const QStringList &leftOut, bool rowsTaken)
{
    QPointer<QWidget> window = open();
    settle();
    if (!window)
        return nullptr;
    // Steps are listed again for each kind, after the choices have settled. A combo box is set
    // only when nothing is chosen, and rows are taken only when `rowsTaken` is set.
    for (const UserStep::Kind kind : {UserStep::Choice, UserStep::Row})
        for (const UserStep &step : selectorStepsOf(window, leftOut)) {
            const auto *choice = qobject_cast<const QComboBox *>(step.on.data());
            if (step.kind == kind
                && ((kind == UserStep::Row && rowsTaken) || (choice && choice->currentIndex() < 0))) {
                step.take();
                settle();
            }
        }
    return window;
}

} // namespace testing_support
