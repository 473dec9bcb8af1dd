/*
 * Supplies the time-wage windows' mask, number reading and database error boxes; readNumber only
 * passes through to the platform reader with the item name.
 */
#include "wages_reports/timewage/time_wage_values.h"

#include "platform/registry.h"
#include "platform/text/number_format.h"

#include <optional>

namespace timewage {

namespace {

// All three failure boxes share the caption, the database-error kind and the caller's beep flag;
// only the text differs.
platform::Notice databaseNotice(const QString &text, bool beep)
{
    return platform::Notice{QStringLiteral("错误"), text, platform::NoticeKind::DatabaseError, beep};
}

} // namespace

QString timeWageMask()
{
    const QString mask = platform::Registry::value(QStringLiteral("tSPPoint"));
    return mask.isEmpty() ? QStringLiteral("0.0000") : mask;
}

double readNumber(const QString &text, const QString &item) { return platform::readStoredFloat(text, item); }

platform::Notice openFailed(bool beep) { return databaseNotice(QStringLiteral("打开数据库出现错误！"), beep); }

platform::Notice saveFailed(bool beep) { return databaseNotice(QStringLiteral("保存数据库出现错误！"), beep); }

platform::Notice accessFailed(bool beep) { return databaseNotice(QStringLiteral("访问数据库出现错误！"), beep); }

} // namespace timewage
