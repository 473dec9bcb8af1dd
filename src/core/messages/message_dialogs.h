#pragma once

class QWidget;

// The main window's two message actions. Each dialog is shown modally and
// released afterwards.
namespace MessageDialogs {

// The write dialog; true when a message was sent.
bool writeMessage(QWidget *owner);
// The viewer; when it closes with its write button, the write dialog follows.
void readMessages(QWidget *owner);

} // namespace MessageDialogs
