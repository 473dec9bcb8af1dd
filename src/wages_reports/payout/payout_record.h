#pragma once

#include "platform/outcome.h"
#include "wages_reports/payout/payout_reads.h"

#include <QDateTime>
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
    QDateTime operateDt;  // when it was written; none: the clock's now
};

inline const QString ErrorCaption = QStringLiteral("错误！");

// The amount box's preset: the unpaid text, with "-" put in front for a
// negative payout unless the text already begins with one.
QString presetAmount(const QString &unpaidText, bool negative);

// The checks of a payout's amount against the unpaid amount shown, to the
// cent: the amount as a number, or the notice that refuses it. The whole
// rest is taken; a cent more is not.
platform::Outcome<double> checkAmount(const QString &amountText, const QString &unpaidText);

// Whether the rest as stored is the one shown (a list's or the dialog's
// 未发工资), to the cent.
bool restAsShown(double storedUnpaid, const QString &shownUnpaidText);

// No rest left to pay: 0.00 or less, to the cent, whatever hair the sums
// leave. Only a correction below zero can be recorded then.
bool paidInFull(double unpaid);

// Writes the payout, receiver, payer and remark trimmed, stamped with its
// time or the clock's now. Throws platform::DbError.
void insertPayout(platform::Database &db, const PayoutRecord &record);

// What became of a payout written against the rest the clerk was offered.
struct PayoutWrite {
    bool saved = false;
    PayableRow stored;    // the amounts as stored when the payout was tried
    PayoutRecord written; // as stored, with its time, when saved
};

// Writes the payout only while the stored rest is still the one offered
// (`offeredUnpaidText`, as the dialog showed it), read in the same
// transaction as the insert and under a lock every payout takes, so that a
// payout of another computer between the offer and the save is never paid
// twice. Otherwise writes nothing and gives the stored amounts. Throws
// platform::DbError.
PayoutWrite payOut(platform::Database &db, const PayoutRecord &record, const QString &offeredUnpaidText);

} // namespace payout
