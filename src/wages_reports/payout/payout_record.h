#pragma once

#include "platform/outcome.h"

#include <QString>

namespace platform {
class Database;
}

// One salary payout: money handed to an employee for a settlement period of
// salary months. Payouts carry no key and are never changed once written.
namespace payout {

struct PayoutRecord {
    int emplyId = 0;
    QString employee; // the name as the dialog shows it
    QString beginDt;  // "yyyy-mm"
    QString endDt;
    QString receiver;
    bool byProxy = false; // received by another person
    double total = 0;
    QString remark;
    QString payer;
    QString operatorName; // the logged-in user
};

inline const QString ErrorCaption = QStringLiteral("错误！");

// The amount box's preset: the unpaid text, with "-" put in front for a
// negative payout unless the text already begins with one.
QString presetAmount(const QString &unpaidText, bool negative);

// The checks of a payout's amount against the unpaid amount shown: the
// amount as a number, or the notice that refuses it.
platform::Outcome<double> checkAmount(const QString &amountText, const QString &unpaidText);

// Writes the payout, receiver, payer and remark trimmed, stamped with the
// clock's now. Throws platform::DbError.
void insertPayout(platform::Database &db, const PayoutRecord &record);

} // namespace payout
