#pragma once

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QLatin1Char>
#include <QStringList>

namespace testing_support {

// Every salary row, in a fixed order, as text: what a test compares before
// and after an action that must (or must not) change the month.
inline QStringList salaryDetailRows(platform::Database &db)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM stsySalaryDetail ORDER BY iEmplyID, sDate, iBatchNo"));
    q.open();
    QStringList out;
    for (const QVariantList &row : q.rows()) {
        QStringList cells;
        for (const QVariant &v : row)
            cells.append(v.isNull() ? QStringLiteral("-") : v.toString());
        out.append(cells.join(QLatin1Char('|')));
    }
    return out;
}

} // namespace testing_support
