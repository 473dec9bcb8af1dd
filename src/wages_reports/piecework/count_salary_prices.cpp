#include "wages_reports/piecework/count_salary_prices.h"

#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"
#include "platform/text/number_format.h"
#include "wages_reports/piecework/count_salary_store.h"
#include "wages_reports/piecework/row_replacement.h"

namespace piecework {

platform::Outcome<QList<int>> updatePrices(platform::Database &db, const QList<int> &ids, long double price,
                                           const std::function<void(const QList<int> &)> &beforeCommit)
{
    try {
        platform::Transaction transaction(db);
        platform::Query read(db);
        // On a server the row is held from its read to the commit, so that
        // the amount is computed from the counts it is stored with; a file's
        // transaction holds the write lock from its start.
        read.setSql(QStringLiteral(
                        "SELECT iAmount,iSecond,iIFSec,fSecRate FROM stCountSalary WHERE iCouSalaryID=:CouSalaryID")
                    + (db.isServer() ? QStringLiteral(" FOR UPDATE") : QString()));
        for (const int id : ids) {
            read.close();
            read.bind(QStringLiteral("CouSalaryID"), id);
            read.open();
            // Ticked on a list that showed it: gone since, it was deleted elsewhere.
            if (read.isEmpty())
                throw platform::RecordChangedError();
            const long double sum = countSalarySum(price, read.asInt(QStringLiteral("iAmount")),
                                                   read.asInt(QStringLiteral("iIFSec")) == 1,
                                                   read.asInt(QStringLiteral("iSecond")),
                                                   read.asFloat(QStringLiteral("fSecRate")));
            db.execute(QStringLiteral("UPDATE stCountSalary SET fPrice=:Price,fSum=:Sum WHERE iCouSalaryID=:CouSalaryID"),
                       {{QStringLiteral("Price"), platform::storedFloat(price, PriceItem)},
                        {QStringLiteral("Sum"), platform::storedFloat(sum, SumItem)},
                        {QStringLiteral("CouSalaryID"), id}});
        }
        if (beforeCommit)
            beforeCommit(ids);
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return databaseNotice(SaveFailedText, false);
    }
    return ids;
}

} // namespace piecework
