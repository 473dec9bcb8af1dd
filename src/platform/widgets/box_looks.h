#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace platform {

// A box that starts with a prompt as its text keeps that text, but shows it
// in the hint colour while it is the prompt, so that it is not taken for
// data; any other text is shown normally.
void showPromptAsHint(QLineEdit *box, const QString &prompt);
bool showsPromptAsHint(const QLineEdit *box);

// A read-only text box on the window's colour instead of the white of an
// input box, so that nobody tries to type into it.
void lookReadOnly(QWidget *box);

} // namespace platform
