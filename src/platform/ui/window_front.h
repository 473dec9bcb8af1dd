#pragma once

class QWidget;

namespace platform {

// How a window a command opens stands to the window it was opened from.
enum class FrontStacking {
    // Kept above its opener as a dialog is, even above a modal or a
    // stay-on-top opener (previews and the lists a window prints): it
    // becomes a window of the dialog type, with minimise and maximise buttons.
    AboveOpener,
    // A window of its own that its opener may cover again (module windows);
    // above its opener all the same when that is a modal window, which
    // would otherwise leave it unusable.
    Beside,
};

// Shows a window that a command opened in front of the window it was opened
// from and gives it the focus. `opener` is any widget of that window; without
// one it is the active modal window, else the active window. When the window
// closes, the focus goes back to its opener, or, when that has closed
// meanwhile, to the window the opener had come from. A window shown before
// keeps its size and state; set Qt::WindowMaximized before for a maximised one.
void showInFront(QWidget *window, QWidget *opener = nullptr, FrontStacking stacking = FrontStacking::AboveOpener);

} // namespace platform
