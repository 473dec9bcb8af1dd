/*
 * Checks and writes one salary payout. presetAmount and checkAmount prepare and validate the
 * amount typed in the record dialog against the rest shown. payOut rereads the employee's stored
 * rest inside an exclusive transaction and inserts the record only when that rest still equals the
 * one the dialog offered.
 */
#include "wages_reports/payout/payout_record.h"

#include "platform/clock.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"

namespace payout {

namespace {

platform::Notice refusal(const QString &text)
{
    return platform::Notice{ErrorCaption, text, platform::NoticeKind::Error, false};
}

} // namespace

// A minus is added only when asked and none is there: "120.50" becomes "-120.50", while "-30.00"
// stays.
QString presetAmount(const QString &unpaidText, bool negative)
{
    if (negative && !unpaidText.startsWith(u'-'))
        return QStringLiteral("-") + unpaidText;
    return unpaidText;
}

// Refuses in this order: blank text, an out-of-range amount (with the converter's message), an
// unreadable amount or rest, then an amount above the rest. Equal or lower amounts pass.
platform::Outcome<double> checkAmount(const QString &amountText, const QString &unpaidText)
{
    if (amountText.trimmed().isEmpty())
        return refusal(QStringLiteral("未填写实领金额，请您重新输入！"));
    std::optional<double> amount;
    try {
        amount = platform::strToStoredFloat(amountText, QStringLiteral("实领金额"));
    } catch (const platform::NumberRangeError &e) {
        return refusal(e.message());
    }
    const std::optional<long double> unpaid = platform::strToFloat(unpaidText);
    if (!amount || !unpaid)
        return refusal(QStringLiteral("实领金额不是有效的数字，请您重新输入！"));
    if (platform::amountAbove(*amount, double(*unpaid)))
        return refusal(QStringLiteral("您输入的实领金额大于未发工资，请您核实后重新输入！"));
    return *amount;
}

// An unreadable shown rest counts as changed, so payOut refuses.
bool restAsShown(double storedUnpaid, const QString &shownUnpaidText)
{
    const std::optional<long double> shown = platform::strToFloat(shownUnpaidText);
    return shown && platform::sameAmount(storedUnpaid, double(*shown));
}

// A rest at or below zero, an overpaid one too, counts as paid in full.
bool paidInFull(double unpaid) { return !platform::amountAbove(unpaid, 0); }

void insertPayout(platform::Database &db, const PayoutRecord &record)
{
    // The receiver, remark and payer are trimmed, and an invalid operation time falls back to the
    // clock.
    db.execute(QStringLiteral("Insert into stSalaryPayOut (iEmplyID,sEmployee,sBeginDt,sEndDt,sReceiver,iProxyFlag,"
                              "fTotal,sRemark,sPayer,sOperator,dOperateDt) values (:EmplyID,:Employee,:BeginDt,"
                              ":EndDt,:Receiver,:ProxyFlag,:Total,:Remark,:Payer,:Operator,:OperateDt)"),
               {{QStringLiteral("EmplyID"), record.emplyId},
                {QStringLiteral("Employee"), record.employee},
                {QStringLiteral("BeginDt"), record.beginDt},
                {QStringLiteral("EndDt"), record.endDt},
                {QStringLiteral("Receiver"), record.receiver.trimmed()},
                {QStringLiteral("ProxyFlag"), record.byProxy ? 1 : 0},
                {QStringLiteral("Total"), record.total},
                {QStringLiteral("Remark"), record.remark.trimmed()},
                {QStringLiteral("Payer"), record.payer.trimmed()},
                {QStringLiteral("Operator"), record.operatorName},
                {QStringLiteral("OperateDt"), record.operateDt.isValid() ? record.operateDt : platform::Clock::now()}});
}

PayoutWrite payOut(platform::Database &db, const PayoutRecord &record, const QString &offeredUnpaidText)
{
    // One payout at a time: two computers paying the same rest would each
    // read it unpaid before the other's insert.
    platform::ExclusiveTransaction transaction(db, QStringLiteral("salary payout"));
    // Read inside the transaction, so no other payout lands between this check and the insert.
    const PayableRow stored = storedPayable(db, record.emplyId, PayoutPeriod{record.beginDt, record.endDt});
    // A changed rest returns uncommitted, carrying only the stored amounts for the window to show.
    if (!restAsShown(stored.unpaid(), offeredUnpaidText)) {
        PayoutWrite refused;
        refused.stored = stored;
        return refused;
    }
    PayoutRecord written = record;
    // Set here, so the returned record carries the exact time stored.
    written.operateDt = platform::Clock::now();
    insertPayout(db, written);
    transaction.commit();
    return PayoutWrite{true, stored, written};
}

} // namespace payout
