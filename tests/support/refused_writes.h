#pragma once

#include "platform/db/database.h"

#include <QString>

namespace testing_support {

// Makes the engine refuse a kind of write with `message`, to exercise what a
// failing statement leaves behind: `event` is "INSERT", "UPDATE" or
// "DELETE"; `condition` (optional) names the rows, as in "NEW.iEmplyID = 4".
void refuseWrites(platform::Database &db, const QString &name, const QString &event, const QString &table,
                  const QString &condition = {}, const QString &message = QStringLiteral("locked"));

// Takes the refusal away again.
void allowWrites(platform::Database &db, const QString &name, const QString &table);

} // namespace testing_support
