#include "wages_reports/piecework/count_salary_prices.h"

#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"
#include "wages_reports/piecework/count_salary_store.h"
#include "wages_reports/piecework/row_replacement.h"

namespace piecework {

platform::Outcome<QList<wagelist::WrittenRecord>> updatePrices(platform::Database &db, const QList<int> &ids,
                                                               long double price)
{
    QList<wagelist::WrittenRecord> written;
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
            const wagelist::WrittenRecord record{id,
                                                 {{QStringLiteral("fPrice"), platform::storedFloat(price, PriceItem)},
                                                  {QStringLiteral("fSum"), platform::storedFloat(sum, SumItem)}}};
            db.execute(QStringLiteral("UPDATE stCountSalary SET fPrice=:Price,fSum=:Sum WHERE iCouSalaryID=:CouSalaryID"),
                       {{QStringLiteral("Price"), record.values.value(QStringLiteral("fPrice"))},
                        {QStringLiteral("Sum"), record.values.value(QStringLiteral("fSum"))},
                        {QStringLiteral("CouSalaryID"), id}});
            written << record;
        }
        transaction.commit();
    } catch (const platform::DbError &) {
        return databaseNotice(SaveFailedText, false);
    }
    return written;
}

} // namespace piecework
