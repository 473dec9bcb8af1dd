#pragma once

#include "platform/ui/dialogs.h"

namespace testing_support {

// What tests that take the server away share: the answer of a user going on
// through a box (yes, OK, else its first button), whether a box names the lost
// server as its cause, and letting posted work and deletions run.
platform::DialogButton goOnThrough(const platform::MessageRequest &box);
bool namesTheLostServer(const platform::MessageRequest &box);
void settle();

} // namespace testing_support
