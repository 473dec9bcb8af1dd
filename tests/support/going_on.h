#pragma once

#include "platform/ui/dialogs.h"

#include <QObject>

namespace testing_support {

// What tests that take the server away share: the answer of a user going on
// through a box (yes, OK, else its first button), whether a box names the lost
// server as its cause, and letting posted work and deletions run.
platform::DialogButton goOnThrough(const platform::MessageRequest &box);
bool namesTheLostServer(const platform::MessageRequest &box);
void settle();

// The name a user going on saves a file under: the next numbered one in the
// folder, of the kind the dialog offers first (which it takes).
QString fileToSave(const platform::FileRequest &request, const QString &folder, int number);

// While installed on the application: menus and windows run modally without
// the dialog service (a popup menu a handler shows, say) are closed as soon
// as their loop runs; a test going on chooses nothing there.
class CloseUnaskedLoops final : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace testing_support
