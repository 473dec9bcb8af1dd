/*
 * Builds the statements and texts for the monthly dues in hrSocInsItem, and runs the generation
 * and deletion of a month. A period is compared as one month number, year*12+month, so a span that
 * crosses a year stays a single BETWEEN. Generation and deletion both take an exclusive
 * transaction on the same lock name. Before deleting, a delete compares the month's employees with
 * the list holdersOfMonth gave when the user asked, so only an unchanged month is removed. The
 * totals are read as fifteen sums in a fixed order, and duesTotalsText reads them by position.
 */
#include "hr_records/insurance/social_dues.h"

#include "core/dept_subtree.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"
#include "platform/text/number_format.h"
#include "platform/text/search_title.h"

#include <algorithm>

namespace insurance {

namespace {

// The joined select ends with AND. Each user must append a condition and then ListOrder, never
// ListOrder directly.
const QString ListSelect = QStringLiteral(
    "SELECT Man.*,Data.* FROM hrInsManInfo Man,hrSocInsItem Data  WHERE (Man.iEmplyID=Data.iEmplyID) AND ");
const QString ListOrder = QStringLiteral(" ORDER BY Man.iEmplyID, Data.iYear, Data.iMonth");
// For example, January 2026 is 2026*12+1 = 24313 and March 2026 is 24315. February, at 24314,
// falls inside, and both ends are included.
const QString PeriodCondition = QStringLiteral("Data.iYear*12+Data.iMonth BETWEEN :From AND :To");

// Binds both ends as month numbers under the names PeriodCondition uses. The statement must carry
// that condition for the binds to apply.
void bindPeriod(platform::SqlStatement &sql, const DuesPeriod &period)
{
    sql.bind(QStringLiteral("From"), period.beginYear * 12 + period.beginMonth);
    sql.bind(QStringLiteral("To"), period.endYear * 12 + period.endMonth);
}

QVariantMap monthValues(int year, int month)
{
    return {{QStringLiteral("Year"), year}, {QStringLiteral("Month"), month}};
}

// Generating and deleting a month hold it alike: one waits for the other.
const QString MonthLock = QStringLiteral("hrSocInsItem");

// Each due is rate * base / 100, in the order the dues columns take them;
// the subtotals add them in the order of the company and the person sums. A
// due without a rate stays empty, and adds nothing to the subtotals: one
// missing rate must not empty the sums of the others.
const QString GenerateSql = QStringLiteral(
    "INSERT INTO hrSocInsItem ( iEmplyID, iYear, iMonth, fBasicEndowmentInsValU,fBasicEndowmentInsValP, "
    "fBasicHospInsValU,fBasicHospInsValP, fJoblessInsValU,fJoblessInsValP, fMaternityInsValU,fMaternityInsValP, "
    "fLabourInsValU,fLabourInsValP, fHousePayCom,fHousePayPer, fInsValSumU,fInsValSumP,fInsValSum ) "
    "SELECT iEmplyID, CAST(:Year AS INTEGER), CAST(:Month AS INTEGER), BEIValU, BEIValP, BHIVU, BHIVP, JIVU, JIVP, "
    "MIVU, MIVP, LIVU, LIVP, ZFGC, ZFGP, "
    "SumU, SumP, SumU + SumP "
    "FROM (SELECT Dues.*, "
    "COALESCE(BEIValU, 0) + COALESCE(JIVU, 0) + COALESCE(BHIVU, 0) + COALESCE(MIVU, 0) + COALESCE(LIVU, 0) "
    "+ COALESCE(ZFGC, 0) AS SumU, "
    "COALESCE(BEIValP, 0) + COALESCE(JIVP, 0) + COALESCE(BHIVP, 0) + COALESCE(MIVP, 0) + COALESCE(LIVP, 0) "
    "+ COALESCE(ZFGP, 0) AS SumP "
    "FROM (SELECT iEmplyID, fBasicEndowmentInsRateU*iBaseMoney/100.0 AS BEIValU, "
    "fBasicEndowmentInsRateP*iBaseMoney/100.0 AS BEIValP, fBasicHospInsRateU*iBaseMoney/100.0 AS BHIVU, "
    "fBasicHospInsRateP*iBaseMoney/100.0 AS BHIVP, fJoblessInsRateU*iBaseMoney/100.0 AS JIVU, "
    "fJoblessInsRateP*iBaseMoney/100.0 AS JIVP, fMaternityInsRateU*iBaseMoney/100.0 AS MIVU, "
    "fMaternityInsRateP*iBaseMoney/100.0 AS MIVP, fLabourInsRateU*iBaseMoney/100.0 AS LIVU, "
    "fLabourInsRateP*iBaseMoney/100.0 AS LIVP, fHouseRateCom*iHouseBaseMoney/100.0 AS ZFGC, "
    "fHouseRatePer*iHouseBaseMoney/100.0 AS ZFGP FROM hrInsManInfo WHERE sState='在保') Dues) Summed");

} // namespace

platform::SqlStatement duesViewStatement(const QString &deptNo, const DuesPeriod &period)
{
    // The department condition is built on Man.sDeptNo. Its pattern comes from deptSubtreePattern
    // and is bound to Dept, so the list covers whatever subtree that pattern selects.
    platform::SqlStatement sql(ListSelect + PeriodCondition + QStringLiteral(" AND ")
                               + deptSubtreeCondition(QStringLiteral("Man.sDeptNo"), QStringLiteral("Dept"))
                               + ListOrder);
    bindPeriod(sql, period);
    sql.bind(QStringLiteral("Dept"), deptSubtreePattern(deptNo));
    return sql;
}

QStringList duesSearchConditions()
{
    return {QStringLiteral("投保人姓名"), QStringLiteral("社保号"), QStringLiteral("投保基数")};
}

QString duesSearchColumn(int condition)
{
    // The indexes follow duesSearchConditions: 0 is the name, 1 the insurance number and 2 the
    // base. Any other index falls back to the name. The base is cast to text so that a prefix LIKE
    // can apply to a number.
    switch (condition) {
    case 1: return QStringLiteral("Man.sInsuranceNo");
    case 2: return QStringLiteral("CAST(Man.iBaseMoney AS TEXT)");
    default: return QStringLiteral("Man.sName");
    }
}

platform::SqlStatement duesSearchStatement(int condition, const QString &text, const std::optional<DuesPeriod> &period)
{
    platform::SqlStatement sql(ListSelect);
    // Without a period, the select's trailing AND is followed directly by the LIKE condition, so
    // the search spans every month.
    if (period) {
        sql.append(PeriodCondition + QStringLiteral(" AND "));
        bindPeriod(sql, *period);
    }
    sql.append(platform::likeCondition(duesSearchColumn(condition), QStringLiteral("Text")) + ListOrder);
    // The pattern is built with DuesSearchMatch, the same value the header uses, so the print
    // title describes exactly what was matched.
    sql.bind(QStringLiteral("Text"), platform::likePattern(text, DuesSearchMatch));
    return sql;
}

namespace {

QString monthText(int year, int month, const QString &after)
{
    // For example, monthText(2026, 1, "月 － ") gives "2026年1月 － ".
    return QString::number(year) + QStringLiteral("年") + QString::number(month) + after;
}

QString periodHeader(const DuesPeriod &p)
{
    return monthText(p.beginYear, p.beginMonth, QStringLiteral("月 － "))
           + monthText(p.endYear, p.endMonth, QStringLiteral("月投保数据"));
}

} // namespace

QString duesViewHeader(const QString &deptName, const DuesPeriod &period) { return deptName + periodHeader(period); }

QString duesSearchHeader(int condition, const QString &text, const std::optional<DuesPeriod> &period)
{
    // value(condition) gives an empty caption for an index outside the list rather than failing.
    const QString searched = platform::searchResultTitle(
        platform::searchCondition(duesSearchConditions().value(condition), text, DuesSearchMatch));
    return period ? searched + periodHeader(*period) : searched;
}

QStringList dueColumns()
{
    return {QStringLiteral("fInsValSum"),          QStringLiteral("fInsValSumU"),
            QStringLiteral("fInsValSumP"),         QStringLiteral("fBasicEndowmentInsValU"),
            QStringLiteral("fBasicEndowmentInsValP"), QStringLiteral("fBasicHospInsValU"),
            QStringLiteral("fBasicHospInsValP"),   QStringLiteral("fJoblessInsValU"),
            QStringLiteral("fJoblessInsValP"),     QStringLiteral("fMaternityInsValU"),
            QStringLiteral("fMaternityInsValP"),   QStringLiteral("fLabourInsValU"),
            QStringLiteral("fLabourInsValP"),      QStringLiteral("fHousePayCom"),
            QStringLiteral("fHousePayPer")};
}

MonthGeneration generateMonth(platform::Database &db, int year, int month)
{
    const QVariantMap values = monthValues(year, month);
    try {
        // The exclusive transaction on MonthLock makes a concurrent generation or delete wait
        // until this one ends. The existence check and the insert therefore cannot interleave with
        // another copy's.
        platform::ExclusiveTransaction transaction(db, MonthLock);
        bool exists = true;
        try {
            // LIMIT 1 stops at the first row. A valid scalar means the month already has dues.
            exists = db.scalar(QStringLiteral("select 1 from hrSocInsItem where (iYear=:Year) and (iMonth=:Month) "
                                              "LIMIT 1"),
                               values)
                         .isValid();
        } catch (const platform::DbError &error) {
            // A failing check is reported as Exists with the engine's text rather than as Failed.
            // The transaction is left without a commit.
            return {MonthGeneration::Exists, error.engineText()};
        }
        // An existing month returns before the insert, without committing.
        if (exists)
            return {MonthGeneration::Exists, {}};
        // Rows come from every person whose sState reads 在保 at this moment, one row of the month
        // for each of them.
        db.execute(GenerateSql, values);
        transaction.commit();
    } catch (const platform::DbError &error) {
        return {MonthGeneration::Failed, error.engineText()};
    }
    return {MonthGeneration::Generated, {}};
}

namespace {

// The employees of the month's dues and commercial month items, ascending;
// `held`: on a server the rows are held until the transaction ends, so that
// no other copy takes one of them out meanwhile (a file's transaction holds
// them all from its start).
QList<int> monthHolders(platform::Database &db, int year, int month, bool held)
{
    // FOR UPDATE is added only when the rows are to be held and the database is a server. On a
    // file database the transaction already holds them, as the comment above says.
    const QString hold = held && db.isServer() ? QStringLiteral(" FOR UPDATE") : QString();
    QList<int> ids;
    for (const QString &select :
         {QStringLiteral("SELECT iEmplyID FROM hrSocInsItem WHERE iYear=:Year AND iMonth=:Month"),
          QStringLiteral("SELECT iEmplyID FROM hrBusInsItem WHERE iYear=:Year AND iMonth=:Month AND iFlag=0")}) {
        platform::Query q(db);
        q.setSql(select + hold);
        const QVariantMap values = monthValues(year, month);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        // Ids from both selects go into one list, so an employee found in both appears twice until
        // the dedupe below.
        q.forEachRow([&] { ids << q.asInt(QStringLiteral("iEmplyID")); });
    }
    // Sorting and removing duplicates merges the two selects. Two lists built this way compare
    // equal exactly when they hold the same employees, whatever order the engine returned them in.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

} // namespace

QList<int> holdersOfMonth(platform::Database &db, int year, int month)
{
    return monthHolders(db, year, month, false);
}

platform::Done deleteMonth(platform::Database &db, int year, int month, const QList<int> &holdersAsAsked)
{
    const QVariantMap values = monthValues(year, month);
    try {
        platform::ExclusiveTransaction transaction(db, MonthLock);
        // The holders are read again inside the lock, with their rows held, and compared with the
        // list the user was shown. Any difference, even one added person, refuses the delete
        // before anything is removed.
        if (monthHolders(db, year, month, true) != holdersAsAsked)
            return platform::RecordChangedError::notice();
        db.execute(QStringLiteral("delete from hrSocInsItem  where (iYear=:Year) and (iMonth=:Month)"), values);
        // Only commercial items with iFlag 0 belong to the month's delete. Rows with any other
        // flag stay.
        db.execute(QStringLiteral("delete from hrBusInsItem  where (iYear=:Year) and (iMonth=:Month) and (iFlag=0)"),
                   values);
        transaction.commit();
    } catch (const platform::DbError &error) {
        return platform::Notice{QString(), error.engineText(), platform::NoticeKind::DatabaseError, false};
    }
    return platform::Done::done();
}

QStringList personsOfMonth(platform::Database &db, int year, int month)
{
    platform::Query q(db);
    q.setSql(QStringLiteral(
        "SELECT m.sName, m.sInsuranceNo, (SELECT COUNT(*) FROM hrInsManInfo o WHERE o.sName=m.sName) AS Named"
        " FROM hrInsManInfo m WHERE m.iEmplyID IN (SELECT iEmplyID FROM hrSocInsItem WHERE iYear=:Year AND"
        " iMonth=:Month UNION SELECT iEmplyID FROM hrBusInsItem WHERE iYear=:Year AND iMonth=:Month AND iFlag=0)"
        " ORDER BY m.sName, m.iEmplyID"));
    const QVariantMap values = monthValues(year, month);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QStringList names;
    q.forEachRow([&] {
        const QString name = q.asString(QStringLiteral("sName")).trimmed();
        // For example, two persons both named 张三 each show as 张三 followed by their insurance
        // number in parentheses, while a unique name stays bare.
        names << (q.asInt(QStringLiteral("Named")) > 1
                      ? name + u'(' + q.asString(QStringLiteral("sInsuranceNo")).trimmed() + u')'
                      : name);
    });
    return names;
}

DuesTotals readDuesTotals(platform::Database &db, const QString &deptNo, const DuesPeriod &period)
{
    // The aliases are read by position, 0 to 14. This order must match DuesTotals and the indexes
    // duesTotalsText uses.
    platform::SqlStatement sql(QStringLiteral(
        "SELECT Sum(Data.fBasicEndowmentInsValU) as YaLC,Sum(Data.fBasicEndowmentInsValP) as YaLP,"
        "Sum(Data.fBasicHospInsValU) as YiLC,Sum(Data.fBasicHospInsValP) as YiLP,Sum(Data.fJoblessInsValU) as SiYC,"
        "Sum(Data.fJoblessInsValP) as SiYP,Sum(Data.fMaternityInsValU) as SeYC,Sum(Data.fMaternityInsValP) as SeYP,"
        "Sum(Data.fLabourInsValU) as GoSC,Sum(Data.fLabourInsValP) as GoSP,Sum(Data.fHousePayCom) as ZuFC,"
        "Sum(Data.fHousePayPer) as ZuFP,Sum(Data.fInsValSumU) as YiJC,Sum(Data.fInsValSumP) as YiJP,"
        "Sum(Data.fInsValSum) as YJHJ FROM hrInsManInfo Man,hrSocInsItem Data  WHERE (Man.iEmplyID=Data.iEmplyID) "
        "AND "));
    sql.append(PeriodCondition + QStringLiteral(" AND ")
               + deptSubtreeCondition(QStringLiteral("Man.sDeptNo"), QStringLiteral("Dept")));
    bindPeriod(sql, period);
    sql.bind(QStringLiteral("Dept"), deptSubtreePattern(deptNo));
    platform::Query query(db);
    sql.applyTo(query);
    query.open();
    DuesTotals totals;
    // With no result row, every total becomes a null QVariant. Otherwise total i takes column i,
    // which is null where the SUM covered no rows.
    for (int i = 0; i < int(totals.size()); ++i)
        totals[std::size_t(i)] = query.isEmpty() ? QVariant() : query.value(i);
    return totals;
}

QStringList duesTotalsText(const QString &deptName, const DuesPeriod &period, const DuesTotals &totals)
{
    const auto sum = [&totals](int i) -> QString {
        const QVariant &v = totals[std::size_t(i)];
        // A null sum prints as an empty amount between ￥ and 元 rather than as 0.
        return v.isNull() ? QString() : platform::floatToStr(v.toDouble());
    };
    const auto line = [&sum](const char *label, int i) -> QString {
        return QString::fromUtf8(label) + QStringLiteral("：￥") + sum(i) + QStringLiteral("元");
    };
    // The separator line is 71 dashes.
    const QString rule(71, u'-');
    QStringList lines;
    lines << deptName + u' ' + QString::number(period.beginYear) + QStringLiteral("年")
                 + QString::number(period.beginMonth) + QStringLiteral("月 至 ") + QString::number(period.endYear)
                 + QStringLiteral("年") + QString::number(period.endMonth) + QStringLiteral("月 社保应交统计");
    lines << rule;
    // Indexes 14, 12 and 13 are YJHJ, YiJC and YiJP: the grand total comes first, then the company
    // and person subtotals.
    lines << line("[应交合计/单位和个人]", 14) << line("[应交小计/单位]", 12) << line("[应交小计/个人]", 13);
    lines << rule;
    const char *kinds[][2] = {{"[养老保险/单位]", "[养老保险/个人]"}, {"[医疗保险/单位]", "[医疗保险/个人]"},
                              {"[失业保险/单位]", "[失业保险/个人]"}, {"[生育保险/单位]", "[生育保险/个人]"},
                              {"[工伤保险/单位]", "[工伤保险/个人]"}};
    // Kind k takes its company sum at 2k and its person sum at 2k+1. For example, the third kind
    // (k=2) reads SiYC at 4 and SiYP at 5. A blank line follows each pair.
    for (int k = 0; k < 5; ++k)
        lines << line(kinds[k][0], 2 * k) << line(kinds[k][1], 2 * k + 1) << QString();
    // Housing fund sums sit at 10 and 11, ZuFC and ZuFP, after the five insurance kinds.
    lines << line("[住房公积金/单位]", 10) << line("[住房公积金/个人]", 11);
    lines << rule;
    return lines;
}

} // namespace insurance
