#pragma once

#include "platform/db/database.h"

#include <QString>
#include <functional>
#include <vector>

namespace testing_support {

// What a save over another copy's change is refused with.
inline const QString RecordChangedRefusal = QStringLiteral("数据已被其他用户修改或删除，请刷新后再试。");

// One store saving a row another copy of the program can change.
struct AnotherCopyCase {
    const char *store;
    const char *table;     // the table the other copy changes
    const char *otherCopy; // its statement, run on a connection of its own
    // Reads as the store's window does and gives the save, which gives the
    // refusal's text (empty when saved).
    std::function<std::function<QString()>()> readThenSave;
};

// For each case, after `reset`: without another copy in between the save goes
// through; with the other copy's statement run between the read and the save,
// the save is refused and the table stays as the other copy left it.
void expectRefusedOverAnotherCopy(platform::Database &db, const platform::DatabaseLocation &database,
                                  const std::vector<AnotherCopyCase> &cases, const std::function<void()> &reset);

} // namespace testing_support
