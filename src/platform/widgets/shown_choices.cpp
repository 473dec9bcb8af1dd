#include "platform/widgets/shown_choices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// One selector's choice.
struct Choice {
    QPointer<QWidget> selector;
    int value = 0; // a spin box's value, a combo box's or a tab's index
    QString text;  // what an editable combo box shows, typed or chosen
    QPersistentModelIndex current;
    bool hadCurrent = false;
    QItemSelection selection;
};

// The choices of one window, noted at an event-loop level.
struct WindowChoices {
    QPointer<QWidget> window;
    int loopLevel = 0;
    std::vector<Choice> choices;
};

std::vector<WindowChoices> &noted()
{
    static std::vector<WindowChoices> windows;
    return windows;
}

// Grows whenever choices are noted: a put-back waiting for the event under
// way to end gives way to whatever the user or the window did since.
quint64 &generation()
{
    static quint64 count = 0;
    return count;
}

int loopLevel()
{
    QThread *thread = QThread::currentThread();
    return thread ? thread->loopLevel() : 0;
}

bool isUserInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool insideCompound(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *p = widget->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    return false;
}

bool isSelector(const QWidget *widget)
{
    if (qobject_cast<const QTabBar *>(widget))
        return !qobject_cast<const QTabWidget *>(widget->parentWidget());
    return qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QSpinBox *>(widget)
           || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QTabWidget *>(widget);
}

Choice choiceOf(QWidget *selector)
{
    Choice choice{selector};
    if (auto *view = qobject_cast<QAbstractItemView *>(selector)) {
        if (const QItemSelectionModel *model = view->selectionModel()) {
            choice.current = model->currentIndex();
            choice.hadCurrent = choice.current.isValid();
            choice.selection = model->selection();
        }
    } else if (auto *spin = qobject_cast<QSpinBox *>(selector)) {
        choice.value = spin->value();
    } else if (auto *combo = qobject_cast<QComboBox *>(selector)) {
        choice.value = combo->currentIndex();
        choice.text = combo->currentText();
    } else if (auto *tabs = qobject_cast<QTabWidget *>(selector)) {
        choice.value = tabs->currentIndex();
    } else if (auto *bar = qobject_cast<QTabBar *>(selector)) {
        choice.value = bar->currentIndex();
    }
    return choice;
}

std::vector<Choice> choicesOf(QWidget *window)
{
    std::vector<Choice> choices;
    for (QWidget *widget : window->findChildren<QWidget *>())
        if (widget->window() == window && isSelector(widget) && !insideCompound(widget, window))
            choices.push_back(choiceOf(widget));
    return choices;
}

void putViewBack(QAbstractItemView *view, const Choice &kept)
{
    QItemSelectionModel *model = view->selectionModel();
    // Rows gone since were read anew by the window: what it chose among the
    // new ones stands.
    if (!model || (kept.hadCurrent && !kept.current.isValid()))
        return;
    QItemSelection selection;
    for (const QItemSelectionRange &range : kept.selection)
        if (range.isValid())
            selection.append(range);
    if (model->currentIndex() == kept.current && model->selection() == selection)
        return;
    const QSignalBlocker quietView(view);
    const QSignalBlocker quietModel(model);
    model->setCurrentIndex(kept.current, QItemSelectionModel::NoUpdate);
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    view->viewport()->update();
}

void putBack(const Choice &kept)
{
    QWidget *selector = kept.selector;
    if (!selector)
        return;
    if (auto *view = qobject_cast<QAbstractItemView *>(selector)) {
        putViewBack(view, kept);
        return;
    }
    const QSignalBlocker quiet(selector);
    if (auto *spin = qobject_cast<QSpinBox *>(selector)) {
        if (spin->value() != kept.value)
            spin->setValue(kept.value);
    } else if (auto *combo = qobject_cast<QComboBox *>(selector)) {
        // Choosing the index again would also put its item's text over what
        // was typed into an editable one.
        if (combo->currentIndex() != kept.value && kept.value < combo->count())
            combo->setCurrentIndex(kept.value);
        if (combo->isEditable() && combo->currentText() != kept.text)
            combo->setEditText(kept.text);
    } else if (auto *tabs = qobject_cast<QTabWidget *>(selector)) {
        if (tabs->currentIndex() != kept.value && kept.value < tabs->count())
            tabs->setCurrentIndex(kept.value);
    } else if (auto *bar = qobject_cast<QTabBar *>(selector)) {
        if (bar->currentIndex() != kept.value && kept.value < bar->count())
            bar->setCurrentIndex(kept.value);
    }
}

void forgetClosedWindows()
{
    std::erase_if(noted(), [](const WindowChoices &w) { return !w.window; });
}

void note(QWidget *window, int level)
{
    ++generation();
    for (WindowChoices &w : noted())
        if (w.window == window) {
            w.loopLevel = level;
            w.choices = choicesOf(window);
            return;
        }
    noted().push_back({window, level, choicesOf(window)});
}

bool isWindowOfTheProgram(const QWidget *widget)
{
    return !qobject_cast<const QMenu *>(widget) && widget->windowType() != Qt::ToolTip
           && widget->windowType() != Qt::Popup;
}

void putBackAt(int level)
{
    for (const WindowChoices &w : noted())
        if (w.window && w.loopLevel >= level)
            for (const Choice &kept : w.choices)
                putBack(kept);
}

} // namespace

void noteChoicesBeforeInput(QObject *receiver, const QEvent *event)
{
    if (!isUserInput(event) || !receiver->isWidgetType())
        return;
    QWidget *window = static_cast<QWidget *>(receiver)->window();
    if (isWindowOfTheProgram(window))
        note(window, loopLevel());
}

void settleChoicesAfterAction(int level, bool lostServer)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return; // a tool without windows
    forgetClosedWindows();
    if (!lostServer) {
        // Windows noted at an outer level belong to an action still under way
        // there: theirs are noted when it ends.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!isWindowOfTheProgram(window))
                continue;
            const auto known = std::find_if(noted().begin(), noted().end(),
                                            [window](const WindowChoices &w) { return w.window == window; });
            if (known == noted().end() || known->loopLevel >= level)
                note(window, level);
        }
        return;
    }
    putBackAt(level);
    const quint64 now = generation();
    QTimer::singleShot(0, qApp, [level, now] {
        if (generation() == now)
            putBackAt(level);
    });
}

void putChoicesBackForTheBox()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        putBackAt(loopLevel());
}

} // namespace platform
