#pragma once

#include "platform/db/database.h"
#include "platform/outcome.h"
#include "wages_reports/wagelist/wage_list_store.h"

#include <QList>

namespace piecework {

// The batch price change of the piece-rate window: every listed record gets
// the new price and its amount recomputed as the record card computes it
// (qualified pieces, and where "次品是否折算" is set also the defective pieces
// at their rate), stored unrounded. All records or none: a failure writes
// nothing and gives "保存数据库出现错误！"; an amount beyond a double writes
// nothing either and throws platform::NumberRangeError. Gives the price and
// the amount stored on each record found.
platform::Outcome<QList<wagelist::WrittenRecord>> updatePrices(platform::Database &db, const QList<int> &ids,
                                                               long double price);

} // namespace piecework
