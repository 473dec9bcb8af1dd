#pragma once

namespace platform {

// Loads Qt's own Chinese texts (buttons of message boxes, the print and file
// dialogs, the context menu of text boxes) into the running application.
// False when the translation files are not installed: the program then goes
// on with Qt's English texts.
bool installChineseTranslations();

} // namespace platform
