#include "wages_reports/piecework/count_salary_prices.h"

#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"
#include "wages_reports/piecework/count_salary_store.h"
#include "wages_reports/piecework/row_replacement.h"

namespace piecework {

platform::Done updatePrices(platform::Database &db, const QList<int> &ids, long double price)
{
    try {
        platform::Transaction transaction(db);
        platform::Query read(db);
        read.setSql(QStringLiteral(
            "SELECT iAmount,iSecond,iIFSec,fSecRate FROM stCountSalary WHERE iCouSalaryID=:CouSalaryID"));
        for (const int id : ids) {
            read.close();
            read.bind(QStringLiteral("CouSalaryID"), id);
            read.open();
            if (read.isEmpty())
                continue;
            const long double sum = countSalarySum(price, read.asInt(QStringLiteral("iAmount")),
                                                   read.asInt(QStringLiteral("iIFSec")) == 1,
                                                   read.asInt(QStringLiteral("iSecond")),
                                                   read.asFloat(QStringLiteral("fSecRate")));
            db.execute(QStringLiteral("UPDATE stCountSalary SET fPrice=:Price,fSum=:Sum WHERE iCouSalaryID=:CouSalaryID"),
                       {{QStringLiteral("Price"), platform::storedFloat(price, PriceItem)},
                        {QStringLiteral("Sum"), platform::storedFloat(sum, SumItem)},
                        {QStringLiteral("CouSalaryID"), id}});
        }
        transaction.commit();
    } catch (const platform::DbError &) {
        return databaseNotice(SaveFailedText, false);
    }
    return platform::Done::done();
}

} // namespace piecework
