#include "wages_reports/piecework/row_replacement.h"

#include "platform/text/number_format.h"

#include <stdexcept>

namespace piecework {

platform::Notice databaseNotice(const QString &text, bool beep)
{
    return platform::Notice{QStringLiteral("错误"), text, platform::NoticeKind::DatabaseError, beep};
}

platform::Outcome<int> replaceRow(platform::Database &db, const QString &table, const QString &keyColumn, int id,
                                  platform::RowVersion &version, const std::function<int()> &nextId,
                                  const std::function<void(int)> &insert)
{
    try {
        platform::Transaction transaction(db);
        if (id == 0) {
            id = nextId();
            if (id < 0)
                return databaseNotice(SaveFailedText);
        } else {
            version.check(db);
        }
        try {
            db.execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + keyColumn
                           + QStringLiteral("=:ID"),
                       {{QStringLiteral("ID"), id}});
        } catch (const platform::DbError &) {
            return databaseNotice(AccessFailedText);
        }
        insert(id);
        const platform::RowVersion saved = platform::RowVersion::read(db, table, {{keyColumn, id}});
        transaction.commit();
        version = saved;
        return id;
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return databaseNotice(SaveFailedText);
    }
}

long double numberFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0L;
    const std::optional<long double> value = platform::strToFloat(text);
    if (!value)
        throw std::invalid_argument(
            QString(QLatin1Char('\'') + text + QStringLiteral("' is not a valid floating point value")).toStdString());
    return *value;
}

int wholeNumberFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(
            QString(QLatin1Char('\'') + text + QStringLiteral("' is not a valid integer value")).toStdString());
    return value;
}

} // namespace piecework
