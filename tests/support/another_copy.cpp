#include "support/another_copy.h"

#include "support/data_module_fixture.h"

#include <gtest/gtest.h>

namespace testing_support {

void expectRefusedOverAnotherCopy(platform::Database &db, const platform::DatabaseLocation &database,
                                  const std::vector<AnotherCopyCase> &cases, const std::function<void()> &reset)
{
    for (const AnotherCopyCase &c : cases) {
        SCOPED_TRACE(c.store);
        reset();
        ASSERT_EQ(c.readThenSave()(), QString());
        reset();
        const std::function<QString()> save = c.readThenSave();
        runOn(database, QString::fromUtf8(c.otherCopy));
        const QString table = QStringLiteral("SELECT * FROM ") + QString::fromUtf8(c.table);
        const QStringList before = rowTexts(db, table);
        EXPECT_EQ(save(), RecordChangedRefusal);
        EXPECT_EQ(rowTexts(db, table), before);
    }
}

} // namespace testing_support
