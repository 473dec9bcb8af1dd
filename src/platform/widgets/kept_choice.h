#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

// A selector whose choice the window reads for: a tree's or list's current
// row, a spin box's value, a combo box's choice, a tab. The window remembers
// here the choice it shows what it read for. The selector's handler reads for
// a new choice under ChoiceRead: when the action finds the database server
// gone, the window still shows what it read before, and the selector goes
// back to the choice that names it.

// The selector's present choice is the one the window shows: where the window
// makes a choice itself without running the selector's handler (at its first
// showing, with the selector's signals blocked, or by a signal it does not
// handle).
void keepChoice(QWidget *selector);

// Within the selector's handler. On leaving, when the action under way found
// the server gone, the selector is put back to the kept choice without
// emitting its signals; otherwise its present choice is kept from then on.
class ChoiceRead {
public:
    explicit ChoiceRead(QWidget *selector);
    ~ChoiceRead();
    ChoiceRead(const ChoiceRead &) = delete;
    ChoiceRead &operator=(const ChoiceRead &) = delete;

private:
    QPointer<QWidget> m_selector;
};

} // namespace platform
