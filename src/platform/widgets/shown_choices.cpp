#include "platform/widgets/shown_choices.h"

#include "platform/ui/going_away.h"
#include "platform/widgets/key_move_click.h"
#include "platform/widgets/selector_state.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// One gesture of the user at an event-loop level: a press to its release, a
// key, the keys that move a list's mark up to the read of the row they stop
// on, a shortcut, a wheel turn, text from an input method.
struct Gesture {
    quint64 id = 0;
    int loopLevel = 0;
    int delivering = 0;      // deliveries of its events under way
    bool held = false;       // a mouse button pressed and not yet released
    int heldKey = 0;         // a key that moved a list's mark, its read still to come
    bool turnedBack = false; // its choices go back: an action of it lost the server or failed
};

std::vector<Gesture> &gestures()
{
    static std::vector<Gesture> underWay; // innermost last
    return underWay;
}

// The choices noted at one event-loop level.
struct Note {
    int loopLevel = 0;
    std::vector<SelectorState> choices;
};

std::vector<Note> &notes()
{
    static std::vector<Note> byLevel; // one a level, innermost last
    return byLevel;
}

int currentLoopLevel()
{
    QThread *thread = QThread::currentThread();
    return thread ? thread->loopLevel() : 0;
}

bool hasWindows() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

enum class InputKind { None, Press, Release, ListKey, KeyRelease, KeyRead, Other };

InputKind inputKind(QObject *receiver, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::Shortcut: // to the action or shortcut object it triggers
        return InputKind::Other;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return receiver->isWidgetType() ? InputKind::Press : InputKind::None;
    case QEvent::MouseButtonRelease:
        return receiver->isWidgetType() ? InputKind::Release : InputKind::None;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        if (!receiver->isWidgetType())
            return InputKind::None;
        return KeyMoveClick::keyedChoice(receiver, event) ? InputKind::ListKey : InputKind::Other;
    case QEvent::KeyRelease:
        return receiver->isWidgetType() ? InputKind::KeyRelease : InputKind::None;
    case QEvent::Wheel:
    case QEvent::InputMethod:
        return receiver->isWidgetType() ? InputKind::Other : InputKind::None;
    default:
        return KeyMoveClick::isKeyRead(event) ? InputKind::KeyRead : InputKind::None;
    }
}

// A press while another button is held goes on with the gesture of the first.
bool pressesAnotherButton(const QEvent *event)
{
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    return (mouse->buttons() & ~mouse->button()) != Qt::NoButton;
}

// The note of the level, made where `make`; the notes of loops that have
// ended since (those of deeper levels) go.
Note *noteAt(int level, bool make)
{
    std::vector<Note> &all = notes();
    while (!all.empty() && all.back().loopLevel > level)
        all.pop_back();
    if (!all.empty() && all.back().loopLevel == level)
        return &all.back();
    if (!make)
        return nullptr;
    all.push_back({level, {}});
    return &all.back();
}

void noteChoices(int level)
{
    std::vector<SelectorState> &choices = noteAt(level, true)->choices;
    choices.clear();
    // Hidden windows too: a window the program keeps to show again shows
    // the same choices then.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // A popup (a menu, a combo box's list, a tip) chooses for a widget
        // of its window, which is noted.
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
            continue;
        // Nothing of a window being destroyed (a focus change of its
        // destruction may run an action): its choices go with it.
        for (QWidget *widget : livingWidgetsOf(window)) {
            if (widget->window() != window || qobject_cast<QHeaderView *>(widget))
                continue;
            if (std::optional<SelectorState> state = SelectorState::of(widget))
                choices.push_back(std::move(*state));
        }
    }
}

void putChoicesBack(int level)
{
    if (const Note *note = noteAt(level, false))
        for (const SelectorState &state : note->choices)
            state.putBack();
}

Gesture *gestureAt(int level)
{
    for (auto g = gestures().rbegin(); g != gestures().rend(); ++g)
        if (g->loopLevel == level)
            return &*g;
    return nullptr;
}

Gesture *gestureWithId(quint64 id)
{
    for (Gesture &g : gestures())
        if (g.id == id)
            return &g;
    return nullptr;
}

// The gesture is done: what it changed goes back where its choices are
// turned back, else what it left is shown. A gesture of a loop that has
// ended is over with its loop's note.
void endGesture(quint64 id)
{
    std::vector<Gesture> &all = gestures();
    const auto found = std::find_if(all.begin(), all.end(), [id](const Gesture &g) { return g.id == id; });
    if (found == all.end())
        return;
    const bool turnedBack = found->turnedBack;
    const int level = found->loopLevel;
    all.erase(found, all.end()); // gestures of loops it ran are over with it
    if (level > currentLoopLevel())
        return;
    if (turnedBack)
        putChoicesBack(level);
    else
        noteChoices(level);
}

quint64 beginGesture(int level)
{
    static quint64 lastId = 0;
    // Gestures of loops that have ended since, and one left held at this
    // level (its release went to a window of a loop since ended), are over.
    std::vector<Gesture> &all = gestures();
    while (!all.empty() && all.back().loopLevel >= level)
        endGesture(all.back().id);
    noteChoices(level);
    all.push_back({++lastId, level});
    return lastId;
}

} // namespace

InputDelivery::InputDelivery(QObject *receiver, const QEvent *event)
{
    const InputKind kind = inputKind(receiver, event);
    if (kind == InputKind::None || !hasWindows())
        return;
    const int level = currentLoopLevel();
    const Gesture *underWay = gestureAt(level);
    // The keys a list owes a read for (KeyMoveClick: the key that moved its
    // mark, its repeats and release) and that read go on with the gesture
    // of the key that moved the mark.
    const int owedKey = KeyMoveClick::keyToRead();
    const int key = kind == InputKind::KeyRead ? owedKey
                    : kind == InputKind::ListKey || kind == InputKind::KeyRelease
                        ? static_cast<const QKeyEvent *>(event)->key()
                        : 0;
    const bool keyOwed = key != 0 && key == owedKey && underWay && underWay->heldKey == key;
    // A key's release is no input of its own; it only goes on with a key
    // owing a read. Nor is a read whose gesture is no longer under way here.
    if ((kind == InputKind::KeyRelease || kind == InputKind::KeyRead) && !keyOwed)
        return;
    // An event sent while another of the gesture is delivered (by a handler,
    // or passed on from a widget to another) is part of it; so are the
    // release of a press, a press while another button is held, and the
    // repeats, release and read of a key owing a read. A key after one whose
    // action lost the server begins anew, as a key pressed again does.
    const bool goesOn = underWay
                        && (underWay->delivering > 0
                            || (underWay->held
                                && (kind == InputKind::Release
                                    || (kind == InputKind::Press && pressesAnotherButton(event))))
                            || (keyOwed && (kind != InputKind::ListKey || !underWay->turnedBack)));
    m_gesture = goesOn ? underWay->id : beginGesture(level);
    ++gestureWithId(m_gesture)->delivering;
    m_holds = kind == InputKind::Press && !goesOn;
    m_releases = kind == InputKind::Release;
    m_keyGesture = kind == InputKind::ListKey || kind == InputKind::KeyRelease || kind == InputKind::KeyRead;
}

InputDelivery::~InputDelivery()
{
    Gesture *gesture = m_gesture ? gestureWithId(m_gesture) : nullptr;
    if (!gesture)
        return;
    --gesture->delivering;
    if (m_holds)
        gesture->held = true;
    if (m_releases)
        gesture->held = false;
    if (m_keyGesture)
        gesture->heldKey = KeyMoveClick::keyToRead();
    if (gesture->delivering > 0)
        return;
    if (!gesture->held && gesture->heldKey == 0)
        endGesture(m_gesture);
    else if (gesture->turnedBack)
        putChoicesBack(gesture->loopLevel); // the press or key is done; its release or read may follow
}

bool InputDelivery::gestureTurnedBack()
{
    const Gesture *gesture = gestureAt(currentLoopLevel());
    return gesture && gesture->turnedBack;
}

void noteChoicesBeforeAction(int level)
{
    if (hasWindows() && !noteAt(level, false))
        noteChoices(level);
}

void settleChoicesAfterAction(int level, bool lostServer)
{
    if (!hasWindows())
        return; // a tool without windows
    Gesture *gesture = gestureAt(level);
    if (lostServer) {
        if (gesture)
            gesture->turnedBack = true;
        putChoicesBack(level);
        return;
    }
    // What later handlers of a gesture whose choices went back left is not
    // what the window shows; nor is a row a key moved a list's mark to
    // before its read.
    if ((!gesture || !gesture->turnedBack) && !KeyMoveClick::markMovedUnread(level))
        noteChoices(level);
}

void putChoicesBackAfterFailure()
{
    if (!hasWindows())
        return;
    const int level = currentLoopLevel();
    if (Gesture *gesture = gestureAt(level))
        gesture->turnedBack = true;
    putChoicesBack(level);
}

void putChoicesBackForTheBox()
{
    if (hasWindows())
        putChoicesBack(currentLoopLevel());
}

} // namespace platform
