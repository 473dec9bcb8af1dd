#pragma once

class QWidget;

namespace platform {

// Esc closes the window, as it closes every dialog: for the program's windows
// that are not dialogs (previews, lists and reminders opened beside others).
void closeOnEscape(QWidget *window);

} // namespace platform
