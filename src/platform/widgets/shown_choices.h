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
// gestures begins (a press, a key, a key held on a list from its first
// repeat, a shortcut, a wheel turn, text from an input method), as it ends, and after each action that read well; so the
// note is never older than the user's last input, and what differs from it
// when an action loses the server is what that gesture and its actions
// changed. Only that goes back, without the selectors' signals: as the box
// that tells of the lost server comes up, when the action ends, and once the
// gesture is done (a press on a list goes on to mark the row pressed after
// its handler returned). Nothing of a gesture that lost the server is noted
// as shown, whatever its later handlers read.

// The delivery of one event to its receiver, from the application object:
// one of the user's inputs begins or goes on with a gesture here, and the
// gesture ends when the delivery that ends it is done.
class InputDelivery {
public:
    InputDelivery(QObject *receiver, const QEvent *event);
    ~InputDelivery();
    InputDelivery(const InputDelivery &) = delete;
    InputDelivery &operator=(const InputDelivery &) = delete;

    // Whether the gesture under way at this event-loop level has lost the
    // server in one of its actions.
    static bool gestureLostServer();

private:
    unsigned long long m_gesture = 0; // the gesture this delivery began or goes on with
    bool m_holds = false;             // a press: the gesture goes on till its release
    bool m_releases = false;
    int m_holdsKey = 0;               // a key repeating on a list: the gesture goes on till its release
    bool m_releasesKey = false;
};

// At the end of a user's action run at the given event-loop level (its
// parts leave it to the action): one that lost the server puts back what
// changed since the note; any other notes the choices anew, unless its
// gesture already lost the server.
void settleChoicesAfterAction(int loopLevel, bool lostServer);

// As the box that tells of the lost server comes up, so that the box stands
// over what the window shows.
void putChoicesBackForTheBox();

} // namespace platform
