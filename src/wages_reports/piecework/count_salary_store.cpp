/*
 * Reads, normalises and writes the piece-rate records of stCountSalary, and finds the catalogue
 * entry that a typed product or work-procedure name or number matches. loadCountSalary joins a
 * record with its employee, keeps nullable counts as empty optionals, and takes a RowVersion over
 * the record's own columns. saveCountSalary passes that version to replaceRow, whose insert step
 * runs the record through storedCountSalary before writing. countSalarySum computes a record's
 * amount and materialBalances checks its material counts.
 */
#include "wages_reports/piecework/count_salary_store.h"

#include "platform/db/query.h"
#include "platform/text/search_title.h"
#include "wages_reports/piecework/row_replacement.h"

namespace piecework {

namespace {

std::optional<int> optionalInt(const platform::Query &q, const QString &field)
{
    // A NULL gives an empty optional, so a missing count stays apart from a stored 0 until
    // storedCountSalary fills it in.
    return q.isNull(field) ? std::nullopt : std::optional<int>(q.asInt(field));
}

} // namespace

platform::Outcome<std::optional<CountSalaryRecord>> loadCountSalary(platform::Database &db, int id)
{
    platform::Query q(db);
    // The inner join on the employee means that a record whose employee row is missing reads as no
    // record, just like a deleted one.
    q.setSql(QStringLiteral(
        "SELECT iCouSalaryID,stCountSalary.iEmplyId,sNo,sProductNo,sProductName,sProductType,sWorkProNo,sWorkName,"
        "sWorkSort,fPrice,iAmount,fSum,sDate,sEmplyNo,sName,sSex,sDept,iGetmatrl,iWorkRub,iMatrlRub,iSecond,"
        "iSeqNo,iIFSec,fSecRate FROM stCountSalary,sthrEmployee WHERE stCountSalary.iEmplyId=sthrEmployee.iEmplyID "
        "AND stCountSalary.iCouSalaryID=:ID"));
    q.bind(QStringLiteral("ID"), id);
    if (!q.tryOpen())
        return databaseNotice(OpenFailedText);
    if (q.isEmpty())
        return std::optional<CountSalaryRecord>();
    CountSalaryRecord r;
    // The version covers only stCountSalary's columns; the joined employee columns are left out,
    // so a change to the employee is not seen as a change to the record.
    r.version = platform::RowVersion::of(
        q, QStringLiteral("stCountSalary"), {QStringLiteral("iCouSalaryID")},
        QStringLiteral("iEmplyId,sNo,sProductNo,sProductName,sProductType,sWorkProNo,sWorkName,sWorkSort,fPrice,"
                       "iAmount,fSum,sDate,iGetmatrl,iWorkRub,iMatrlRub,iSecond,iSeqNo,iIFSec,fSecRate")
            .split(u','));
    r.id = q.asInt(QStringLiteral("iCouSalaryID"));
    r.emplyId = q.asInt(QStringLiteral("iEmplyId"));
    r.no = q.asString(QStringLiteral("sNo"));
    r.productNo = q.asString(QStringLiteral("sProductNo"));
    r.productName = q.asString(QStringLiteral("sProductName"));
    r.productType = q.asString(QStringLiteral("sProductType"));
    r.workProNo = q.asString(QStringLiteral("sWorkProNo"));
    r.workName = q.asString(QStringLiteral("sWorkName"));
    r.workSort = q.asString(QStringLiteral("sWorkSort"));
    r.price = q.asFloat(QStringLiteral("fPrice"));
    r.amount = q.asInt(QStringLiteral("iAmount"));
    r.sum = q.asFloat(QStringLiteral("fSum"));
    r.date = q.asString(QStringLiteral("sDate"));
    r.getMatrl = optionalInt(q, QStringLiteral("iGetmatrl"));
    r.workRub = optionalInt(q, QStringLiteral("iWorkRub"));
    r.matrlRub = optionalInt(q, QStringLiteral("iMatrlRub"));
    r.second = optionalInt(q, QStringLiteral("iSecond"));
    r.seqNo = optionalInt(q, QStringLiteral("iSeqNo"));
    r.ifSec = optionalInt(q, QStringLiteral("iIFSec"));
    // secRate stays empty when the stored rate is NULL.
    if (!q.isNull(QStringLiteral("fSecRate")))
        r.secRate = q.asFloat(QStringLiteral("fSecRate"));
    r.emplyNo = q.asString(QStringLiteral("sEmplyNo"));
    r.emplyName = q.asString(QStringLiteral("sName"));
    r.dept = q.asString(QStringLiteral("sDept"));
    return std::optional<CountSalaryRecord>(r);
}

platform::RowVersion goneRecord(int id)
{
    // Built from the table and the key alone, with no row read, for a record known only by its id.
    return platform::RowVersion::present(QStringLiteral("stCountSalary"), {{QStringLiteral("iCouSalaryID"), id}});
}

CountSalaryRecord storedCountSalary(const CountSalaryRecord &record)
{
    CountSalaryRecord r = record;
    // Texts are trimmed and empty counts become 0, so the insert never writes NULL into these
    // columns.
    for (QString *text : {&r.no, &r.productNo, &r.productName, &r.productType, &r.workProNo, &r.workName, &r.workSort})
        *text = text->trimmed();
    for (std::optional<int> *count : {&r.getMatrl, &r.workRub, &r.matrlRub, &r.second, &r.seqNo})
        *count = count->value_or(0);
    // Only an ifSec of exactly 1 counts as set. An ifSec of 2 with a rate of 50 is stored as 0 and
    // 0, and an ifSec of 1 with no rate is stored as 1 and 0.
    const bool paid = r.ifSec.value_or(0) == 1;
    r.ifSec = paid ? 1 : 0;
    r.secRate = paid ? r.secRate.value_or(0) : 0.0;
    return r;
}

void insertCountSalary(platform::Database &db, int id, const CountSalaryRecord &record)
{
    // After normalisation every optional holds a value, so the dereferences in the parameter list
    // below are defined.
    const CountSalaryRecord r = storedCountSalary(record);
    db.execute(
        QStringLiteral("INSERT INTO stCountSalary (iCouSalaryID,iEmplyId,sNo,sProductNo,sProductName,sProductType,"
                       "sWorkProNo,sWorkName,sWorkSort,fPrice,iAmount,fSum,sDate,iGetmatrl,iWorkRub,iMatrlRub,"
                       "iSecond,iSeqNo,iIFSec,fSecRate) VALUES  (:CouSalaryID,:EmplyId,:No,:ProductNo,:ProductName,"
                       ":ProductType,:WorkProNo,:WorkName,:WorkSort,:Price,:Amount,:Sum,:Date,:aiGetmatrl,"
                       ":aiWorkRub,:aiMatrlRub,:aiSecond,:aiSeqNo,:aiIFSec,:afSecRate)"),
        {{QStringLiteral("CouSalaryID"), id},
         {QStringLiteral("EmplyId"), r.emplyId},
         {QStringLiteral("No"), r.no},
         {QStringLiteral("ProductNo"), r.productNo},
         {QStringLiteral("ProductName"), r.productName},
         {QStringLiteral("ProductType"), r.productType},
         {QStringLiteral("WorkProNo"), r.workProNo},
         {QStringLiteral("WorkName"), r.workName},
         {QStringLiteral("WorkSort"), r.workSort},
         {QStringLiteral("Price"), r.price},
         {QStringLiteral("Amount"), r.amount},
         {QStringLiteral("Sum"), r.sum},
         {QStringLiteral("Date"), r.date},
         {QStringLiteral("aiGetmatrl"), *r.getMatrl},
         {QStringLiteral("aiWorkRub"), *r.workRub},
         {QStringLiteral("aiMatrlRub"), *r.matrlRub},
         {QStringLiteral("aiSecond"), *r.second},
         {QStringLiteral("aiSeqNo"), *r.seqNo},
         {QStringLiteral("aiIFSec"), *r.ifSec},
         {QStringLiteral("afSecRate"), *r.secRate}});
}

void deleteOldRecord(platform::Database &db, int id)
{
    // Rows affected are not checked here; the caller decides what a missing row means.
    db.execute(QStringLiteral("DELETE FROM stCountSalary WHERE iCouSalaryID=:ID"), {{QStringLiteral("ID"), id}});
}

platform::Outcome<int> saveCountSalary(platform::Database &db, int id, platform::RowVersion &version,
                                       const CountSalaryRecord &record, const std::function<int()> &nextId,
                                       const std::function<void(int)> &beforeCommit)
{
    // `version` is passed on to replaceRow as the check of the row as read; an `id` of 0 lets
    // nextId supply the new key.
    return replaceRow(db, QStringLiteral("stCountSalary"), QStringLiteral("iCouSalaryID"), id, version, nextId,
                      [&](int newId) { insertCountSalary(db, newId, record); }, beforeCommit);
}

platform::Outcome<std::optional<CatalogueMatch>> lookupProductOrWorkPro(platform::Database &db, LookupKind kind,
                                                                       const QString &typed)
{
    // The product flag chooses which table's number and type-or-sort columns the match is read
    // from.
    const bool product = kind == LookupKind::ProductName || kind == LookupKind::ProductNo;
    QString sql;
    QString param;
    switch (kind) {
    case LookupKind::ProductName:
        sql = QStringLiteral("SELECT * FROM stProduct WHERE ")
              + platform::likeCondition(QStringLiteral("sName"), QStringLiteral("Name"))
              + QStringLiteral(" ORDER BY iProdID");
        param = QStringLiteral("Name");
        break;
    case LookupKind::ProductNo:
        sql = QStringLiteral("SELECT * FROM stProduct WHERE ")
              + platform::likeCondition(QStringLiteral("sNo"), QStringLiteral("No"))
              + QStringLiteral(" ORDER BY iProdID");
        param = QStringLiteral("No");
        break;
    case LookupKind::WorkProName:
        sql = QStringLiteral("SELECT * FROM stWorkProcedure WHERE ")
              + platform::likeCondition(QStringLiteral("sName"), QStringLiteral("Name"))
              + QStringLiteral(" ORDER BY iWorkProID");
        param = QStringLiteral("Name");
        break;
    case LookupKind::WorkProNo:
        sql = QStringLiteral("SELECT * FROM stWorkProcedure WHERE ")
              + platform::likeCondition(QStringLiteral("sWorkProNo"), QStringLiteral("WorkProNo"))
              + QStringLiteral(" ORDER BY iWorkProID");
        param = QStringLiteral("WorkProNo");
        break;
    }
    platform::Query q(db);
    q.setSql(sql);
    // The one parameter named by the chosen case carries the pattern built from the typed text.
    q.bind(param, platform::likeTypedPattern(typed));
    if (!q.tryOpen())
        return databaseNotice(OpenFailedText, false);
    if (q.isEmpty())
        return std::optional<CatalogueMatch>();
    // Rows are ordered by key, so only the lowest-keyed match is returned, even when several rows
    // match.
    q.first();
    CatalogueMatch m;
    m.number = q.asString(product ? QStringLiteral("sNo") : QStringLiteral("sWorkProNo"));
    m.name = q.asString(QStringLiteral("sName"));
    m.typeOrSort = q.asString(product ? QStringLiteral("sType") : QStringLiteral("sSort"));
    m.price = q.asFloat(QStringLiteral("fPrice"));
    return std::optional<CatalogueMatch>(m);
}

long double countSalarySum(long double price, long double amount, bool withDefects, long double second,
                           long double rate)
{
    // The rate is a percentage. With price 2.5 and amount 100 the sum is 250; with defects
    // counted, second 10 at rate 50 adds 2.5 × 10 × 50 × 0.01 = 12.5, for 262.5.
    long double sum = price * amount;
    if (withDefects)
        sum += price * second * rate * 0.01L;
    return sum;
}

bool materialBalances(int getMatrl, int workRub, int matrlRub, int second, int amount)
{
    // Widened to 64 bits so the sum of four ints cannot overflow. For example, 100 received
    // balances 3 + 2 + 5 + 90.
    return qint64(getMatrl) == qint64(workRub) + matrlRub + second + amount;
}

} // namespace piecework
