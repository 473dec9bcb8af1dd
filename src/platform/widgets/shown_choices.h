#pragma once

class QEvent;
class QObject;

namespace platform {

// The choices a window's selectors stand on: a tree's or list's current row
// and selection, a spin box's value, a combo box's item, a tab, a tick. A window
// reads for a new choice as the user makes it; when that read finds the
// database server gone, the window goes on showing what it read before, so
// the selector must go back to the choice that names it. That is done here,
// for every window alike.
//
// The choices of the program's windows are noted as each of the user's
// gestures begins (a press, a key, the keys that move a list's mark up to
// the read of the row they stop on, a shortcut, a wheel turn, text from an
// input method), as it ends, and after each action that read well; so the
// note is never older than the user's last input, and what differs from it
// when an action loses the server is what that gesture and its actions
// changed. Only that goes back, without the selectors' signals: as the box
// that tells of the lost server comes up, when the action ends, and once the
// gesture is done (a press on a list goes on to mark the row pressed after
// its handler returned). Nothing of a gesture that lost the server is noted
// as shown, whatever its later handlers read.
//
// Each event-loop level keeps a note of its own: a box or window an action
// runs modally has a loop of its own, and the gestures made there (the click
// that answers the box) note and put back at that level, leaving the note of
// the gesture that opened it as it was. A level's first action notes as it
// begins where no gesture of that level did. The notes of a loop go with it.

// The delivery of one event to its receiver, from the application object:
// one of the user's inputs begins or goes on with a gesture here, and the
// gesture ends when the delivery that ends it is done.
class InputDelivery {
public:
    InputDelivery(QObject *receiver, const QEvent *event);
    ~InputDelivery();
    InputDelivery(const InputDelivery &) = delete;
    InputDelivery &operator=(const InputDelivery &) = delete;

    // Whether the choices of the gesture under way at this event-loop level
    // go back: one of its actions lost the server, or failed where its window
    // keeps what it showed (putChoicesBackAfterFailure).
    static bool gestureTurnedBack();

private:
    unsigned long long m_gesture = 0; // the gesture this delivery began or goes on with
    bool m_holds = false;             // a press: the gesture goes on till its release
    bool m_releases = false;
    bool m_keyGesture = false;        // a key on a list, or its read: the gesture goes on till the read
};

// As a user's action begins at the given event-loop level: the level's
// first action notes the choices where no gesture of that level did.
void noteChoicesBeforeAction(int loopLevel);

// At the end of a user's action run at the given event-loop level (its
// parts leave it to the action): one that lost the server puts back what
// changed since that level's note; any other notes the choices anew, unless
// its gesture's choices already went back.
void settleChoicesAfterAction(int loopLevel, bool lostServer);

// For an action that failed without losing the server (the engine refused a
// statement) where the window goes on showing what it showed: what the
// action's gesture changed goes back as for a lost server, now and once the
// gesture is done.
void putChoicesBackAfterFailure();

// As the box that tells of the lost server comes up, so that the box stands
// over what the window shows.
void putChoicesBackForTheBox();

} // namespace platform
