/*
 * Builds and runs the SQL behind the HR reminders over the sthrEmployee table. Each event kind
 * becomes an EventCondition holding the text after "where", an optional order and its bound
 * values. Both the listing and the count statement of an event come from that one condition. All
 * counts of a catalogue are merged into one statement and read from a single row in order. People
 * turns a listing's rows into ReminderPerson records, and CustomDateColumns finds which of
 * sDCustCom1 to sDCustCom9 a layout names in sthrmsBaseInfo.
 */
#include "statistics_import/reminders/reminder_queries.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/statement_row.h"

namespace statistics_import {

namespace {

// Both prefixes end in "where ", so an EventCondition's text is appended directly after them.
const QString kSelect = QStringLiteral("SELECT a.* FROM sthrEmployee as a where ");
const QString kCount = QStringLiteral("SELECT COUNT(*) FROM sthrEmployee as a where ");
// Spaced on both sides so it can sit between "a.iflag<>1" and the following " AND ..." of a
// condition's head.
const QString kLeaverFilter = QStringLiteral(" AND a.iflag<>3 ");
// Every department code begins with the root's "00".
const QString kWholeCompany = QStringLiteral("00%");

// Turns a date text into a prefix match, e.g. monthText "Y-03" becomes "Y-03%", matching any
// stored value that begins with that month.
QString pattern(const QString &prefix) { return prefix + u'%'; }

// The last five characters of a text column, the whole text when shorter; a
// negative start of substr counts from the right only on SQLite.
QString lastFive(const QString &column)
{
    // substr is 1-based, so starting at length-4 keeps the last five characters: a ten-character
    // "yyyy-MM-dd" gives start 6 and yields "MM-dd".
    return QStringLiteral("CASE WHEN length(") + column + QStringLiteral(")>5 THEN substr(") + column
           + QStringLiteral(",length(") + column + QStringLiteral(")-4) ELSE ") + column + QStringLiteral(" END");
}

// What a statement of an event finds: the condition after "where", its
// order and its values. The list and the count of an event are built from
// one condition, so that the count always says how many the list holds.
struct EventCondition {
    QString where;
    QString order; // empty: no order
    QVariantMap values;
};

// ORDER BY is added only when the condition has an order; the lunar "nobody" condition has none.
platform::SqlStatement listing(const EventCondition &c)
{
    const QString order = c.order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + c.order;
    return platform::SqlStatement(kSelect + c.where + order, c.values);
}

// No ORDER BY here, since COUNT(*) returns one row anyway.
platform::SqlStatement counting(const EventCondition &c)
{
    return platform::SqlStatement(kCount + c.where, c.values);
}

std::optional<EventCondition> standardCondition(int kind, const ReminderDate &date, bool filterLeavers,
                                                const LunarMonthDay &lunar)
{
    // The leaver filter reaches only the kinds built on head (8 to 31); kinds 40 to 61 write their
    // own condition without it.
    const QString f = filterLeavers ? kLeaverFilter : QString();
    const QString head = QStringLiteral("a.iflag<>1") + f;
    // Even kinds match the whole day and odd kinds the month, e.g. 8 is signed today and 9 signed
    // this month.
    const bool day = kind % 2 == 0;
    const QString dated = pattern(day ? date.dayText() : date.monthText());
    QString where;
    QString order;
    QString name;
    QString value = dated;
    switch (kind) {
    case 8:
    case 9:
        where = head + QStringLiteral(" AND a.sDeptNo LIKE :DeptNo AND sSignTime LIKE :SignTime");
        order = QStringLiteral("a.sSignTime");
        name = QStringLiteral("SignTime");
        break;
    case 10:
    case 11:
        where = head + QStringLiteral(" AND a.sDeptNo LIKE :DeptNo AND sNoSignTime LIKE :NoSignTime");
        order = QStringLiteral("a.sNoSignTime");
        name = QStringLiteral("NoSignTime");
        break;
    case 20:
    case 21:
        where = head + QStringLiteral(" AND a.sDeptNo LIKE :DeptNo AND ") + lastFive(QStringLiteral("a.sBirthDay"))
                + QStringLiteral(" LIKE :BirthDay AND a.sbirthday<>''");
        order = lastFive(QStringLiteral("a.sBirthDay"));
        name = QStringLiteral("BirthDay");
        // Birthdays ignore the year: the last five characters ("MM-dd") are matched against
        // "03-04%" for kind 20 or "03%" for kind 21.
        value = pattern(kind == 20 ? date.month + u'-' + date.day : date.month);
        break;
    case 22:
    case 23:
        // Beyond the lunar table there is no lunar date: nobody is found.
        if (lunar.month.isEmpty())
            return EventCondition{QStringLiteral("1=0"), {}, {}};
        where = head + QStringLiteral(" AND iImageindex=1 AND a.sDeptNo LIKE :DeptNo AND ")
                + lastFive(QStringLiteral("a.sReserved")) + QStringLiteral(" LIKE :BirthDay AND a.sReserved<>''");
        order = lastFive(QStringLiteral("a.sReserved"));
        name = QStringLiteral("BirthDay");
        value = pattern(kind == 22 ? lunar.month + u'-' + lunar.day : lunar.month);
        break;
    case 30:
    case 31:
        where = head + QStringLiteral(" AND a.iflag<>4 AND a.sDeptNo LIKE :DeptNo AND sInTime LIKE :InTime");
        order = QStringLiteral("a.sInTime");
        name = QStringLiteral("InTime");
        break;
    case 40:
    case 41:
        where = QStringLiteral("a.iflag<>1 AND a.iflag<>4 AND a.sDeptNo LIKE :DeptNo AND sOutTime LIKE :OutTime");
        order = QStringLiteral("a.sOutTime");
        name = QStringLiteral("OutTime");
        break;
    case 50:
    case 51:
        where = QStringLiteral("a.iflag=4 AND a.sDeptNo LIKE :DeptNo AND sInTime LIKE :InTime");
        order = QStringLiteral("a.sInTime");
        name = QStringLiteral("InTime");
        break;
    case 60:
    case 61:
        where = QStringLiteral("a.iflag=4 AND a.sDeptNo LIKE :DeptNo AND sOutTime LIKE :OutTime");
        order = QStringLiteral("a.sOutTime");
        name = QStringLiteral("OutTime");
        break;
    default:
        return std::nullopt;
    }
    // Every condition binds the whole-company department pattern plus its one date value under the
    // name its SQL uses.
    return EventCondition{where, order, {{QStringLiteral("DeptNo"), kWholeCompany}, {name, value}}};
}

std::optional<EventCondition> customCondition(int kind, const ReminderDate &date)
{
    // The tens give the column number: kinds 30 and 31 both read sDCustCom3.
    const QString column = ReminderQueries::customColumnName(kind / 10);
    if (column.isEmpty())
        return std::nullopt;
    // The parity is the reverse of the standard kinds: here the even kind matches the month and
    // the odd kind the day.
    const bool month = kind % 2 == 0;
    return EventCondition{QStringLiteral("a.iflag<>1 AND a.sDeptNo LIKE :DeptNo AND ") + column
                              + QStringLiteral(" LIKE :SignTime"),
                          QStringLiteral("a.") + column,
                          {{QStringLiteral("DeptNo"), kWholeCompany},
                           {QStringLiteral("SignTime"), pattern(month ? date.monthText() : date.dayText())}}};
}

// The counts of the statements, read as one row.
QList<int> countsInOneRow(platform::Database &db, const QList<platform::SqlStatement> &counts)
{
    // With no statements nothing is sent to the database and the list is empty.
    if (counts.isEmpty())
        return {};
    platform::Query q(db);
    // The merged statement returns one row whose column i is the count of counts[i], so the values
    // keep the callers' order.
    platform::valuesInOneRow(counts).applyTo(q);
    q.open();
    QList<int> values;
    for (int i = 0; i < counts.size(); ++i)
        values.append(q.value(i).toInt());
    q.close();
    return values;
}

} // namespace

ReminderQueries::ReminderQueries(platform::Database &db) : m_db(db) {}

const QList<ReminderEvent> &ReminderQueries::StandardEvents()
{
    static const QList<ReminderEvent> events{
        {8, QStringLiteral("本日签订合同"), 1},    {9, QStringLiteral("本月签订合同"), 1},
        {10, QStringLiteral("本日合同到期"), 1},   {11, QStringLiteral("本月合同到期"), 1},
        {20, QStringLiteral("本日过生日的"), 2},   {21, QStringLiteral("本月过生日的"), 2},
        {22, QStringLiteral("*本日阴历生日"), 2},  {23, QStringLiteral("*本月阴历生日"), 2},
        {30, QStringLiteral("本日入职的"), 3},     {31, QStringLiteral("本月入职的"), 3},
        {40, QStringLiteral("本日离职的"), 4},     {41, QStringLiteral("本月离职的"), 4},
        {50, QStringLiteral("本日开始试用的"), 5}, {51, QStringLiteral("本月开始试用的"), 5},
        {60, QStringLiteral("本日试用到期的"), 6}, {61, QStringLiteral("本月试用到期的"), 6},
    };
    return events;
}

std::optional<platform::SqlStatement> ReminderQueries::StandardStatement(int kind, const ReminderDate &date,
                                                                         bool filterLeavers,
                                                                         const LunarMonthDay &lunar)
{
    const auto condition = standardCondition(kind, date, filterLeavers, lunar);
    if (!condition)
        return std::nullopt;
    return listing(*condition);
}

QString ReminderQueries::customColumnName(int number)
{
    return number >= 1 && number <= 9 ? QStringLiteral("sDCustCom") + QString::number(number) : QString();
}

std::optional<platform::SqlStatement> ReminderQueries::CustomStatement(int kind, const ReminderDate &date)
{
    const auto condition = customCondition(kind, date);
    if (!condition)
        return std::nullopt;
    return listing(*condition);
}

QList<int> ReminderQueries::StandardCounts(const ReminderDate &date, bool filterLeavers, const LunarMonthDay &lunar)
{
    QList<platform::SqlStatement> counts;
    // Dereferencing is valid because every kind in StandardEvents has a case in standardCondition;
    // an unknown kind would yield an empty optional.
    for (const ReminderEvent &event : StandardEvents())
        counts.append(counting(*standardCondition(event.kind, date, filterLeavers, lunar)));
    return countsInOneRow(m_db, counts);
}

QList<int> ReminderQueries::CustomCounts(const QList<CustomDateColumn> &columns, const ReminderDate &date)
{
    QList<platform::SqlStatement> counts;
    // A column of no known number counts nobody, keeping its place.
    const EventCondition nobody{QStringLiteral("1=0"), {}, {}};
    for (const CustomDateColumn &column : columns)
        for (const int kind : {column.number * 10, column.number * 10 + 1})
            counts.append(counting(customCondition(kind, date).value_or(nobody)));
    return countsInOneRow(m_db, counts);
}

QList<ReminderPerson> ReminderQueries::People(const platform::SqlStatement &statement, const QString &customColumn)
{
    // Rows are read in the statement's own order; a throw from open leaves the caller's list
    // untouched.
    platform::Query q(m_db);
    statement.applyTo(q);
    q.open();
    QList<ReminderPerson> people;
    q.forEachRow([&] {
        ReminderPerson p;
        p.id = q.asInt(QStringLiteral("iEmplyID"));
        p.name = q.asString(QStringLiteral("sName"));
        p.number = q.asString(QStringLiteral("sEmplyNo"));
        p.dept = q.asString(QStringLiteral("sDept"));
        p.title = q.asString(QStringLiteral("sTitle"));
        p.post = q.asString(QStringLiteral("sPost"));
        p.birthDay = q.asString(QStringLiteral("sBirthDay"));
        p.lunarBirthDay = q.asString(QStringLiteral("sReserved"));
        p.inTime = q.asString(QStringLiteral("sInTime"));
        p.signTime = q.asString(QStringLiteral("sSignTime"));
        p.noSignTime = q.asString(QStringLiteral("sNoSignTime"));
        p.outTime = q.asString(QStringLiteral("sOutTime"));
        p.sex = q.asString(QStringLiteral("sSex"));
        p.flag = q.asInt(QStringLiteral("iflag"));
        // The custom value is read only when a column is named, and stays empty otherwise, since
        // the standard events have no such column.
        if (!customColumn.isEmpty())
            p.customValue = q.asString(customColumn);
        people.append(p);
    });
    q.close();
    return people;
}

QList<CustomDateColumn> ReminderQueries::CustomDateColumns(int layout)
{
    platform::Query q(m_db);
    // The layout is bound as a value, and ORDER BY fValue gives the layout's column order.
    q.setSql(QStringLiteral("SELECT * FROM sthrmsBaseInfo WHERE iType =32 AND fPara2=:PfPara2 ORDER BY fValue"));
    q.bind(QStringLiteral("PfPara2"), layout);
    q.open();
    QList<CustomDateColumn> columns;
    q.forEachRow([&] {
        const QString field = q.asString(QStringLiteral("sPara1"));
        // Only sPara1 values equal to one of the nine column names are kept; the break stops at
        // the first match, and a column named in two rows is appended twice.
        for (int k = 1; k <= 9; ++k)
            if (field == customColumnName(k)) {
                columns.append({k, q.asString(QStringLiteral("sName"))});
                break;
            }
    });
    q.close();
    return columns;
}

} // namespace statistics_import
