#pragma once

#include "platform/db/database.h"
#include "platform/outcome.h"

#include <QList>
#include <functional>

namespace piecework {

// The batch price change of the piece-rate window: every ticked record gets
// the new price and its amount recomputed from the record as stored, as the
// record card computes it (qualified pieces, and where "次品是否折算" is set
// also the defective pieces at their rate), stored unrounded. All records or
// none: a record another copy deleted since it was listed refuses the change
// with RecordChangedError's notice, a failure gives "保存数据库出现错误！", an
// amount beyond a double throws platform::NumberRangeError, and each writes
// nothing. `beforeCommit`, where given, runs inside the transaction with the
// ids written (a throw undoes the change). Gives the ids written.
platform::Outcome<QList<int>> updatePrices(platform::Database &db, const QList<int> &ids, long double price,
                                           const std::function<void(const QList<int> &)> &beforeCommit = {});

} // namespace piecework
