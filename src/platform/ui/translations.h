#pragma once

namespace platform {

// Loads Qt's own Chinese texts (buttons of message boxes, the print and file
// dialogs, the context menu of text boxes) into the running application,
// with our own words where Qt's catalogue has none (the file dialog's kinds
// of entries). False when the translation files are not installed: the
// program then goes on with Qt's English texts but for our own words.
bool installChineseTranslations();

// Makes dates, times and file sizes Chinese in the standard dialogs (the file
// dialog writes them in the system locale, whatever the translator says):
// the time and message categories of the environment become Chinese, the
// character set stays the user's. Call before the application object exists;
// a Chinese environment is left as it is.
void useChineseLocale();

} // namespace platform
