#pragma once

class QEvent;
class QObject;

namespace platform {

// The choices a window's selectors stand on: a tree's or list's current row
// and selection, a spin box's value, a combo box's choice, a tab. A window
// reads for a new choice as the user makes it; when that read finds the
// database server gone, the window goes on showing what it read before, so
// the selector must go back to the choice that names it. That is done here,
// for every window alike: the choices are noted before each of the user's
// presses, keys and wheel turns reaches a window and after each action that
// did not lose the server, and an action that lost it puts every choice
// changed since back, without the selectors' signals.

// Before an event reaches its receiver: a user's input notes the choices of
// the window it is for.
void noteChoicesBeforeInput(QObject *receiver, const QEvent *event);

// At the end of a user's action run at the given event-loop level (its
// parts leave it to the action). One that lost the server puts the choices
// of the windows noted at this level or deeper back, and again once the
// event under way is done (a press on a list goes on to select the row
// pressed after its handler returned); any other notes them anew.
void settleChoicesAfterAction(int loopLevel, bool lostServer);

// As the box that tells of the lost server comes up: the choices of the
// action's windows go back at once, so that the box stands over what the
// window shows.
void putChoicesBackForTheBox();

} // namespace platform
