/*
 * Lists a department's sets and earlier months, previews a new salary month and builds it.
 * previewSalaryMonth works out which employees the run writes and which of them already have a row
 * in the target month. In make-up runs it also finds which set items an existing batch's item list
 * lacks. createSalaryMonth takes the salary month lock and repeats that preview and the set check
 * against what the user agreed to. It then draws a batch and fills the month from the sets'
 * starting values or by copying an earlier month. Finally it drops item lists whose batch has no
 * detail row, and commits. Department filters take the department's whole subtree.
 */
#include "payroll/newmonth/new_month_service.h"

#include "core/dept_subtree.h"
#include "payroll/entry/salary_entry_store.h"
#include "payroll/formula/formula_engine.h"
#include "payroll/month/salary_detail_writer.h"
#include "payroll/month/salary_month.h"
#include "payroll/month/stored_month_row.h"
#include "payroll/suits/suit_reader.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"
#include "platform/text/blank_trim.h"

#include <QSet>

#include <algorithm>

namespace payroll {
namespace {

// Opens the bound query, collects its first column as ints in row order, and closes it.
QList<int> intColumn(platform::Query &q)
{
    QList<int> ids;
    q.open();
    q.forEachRow([&] { ids.append(q.value(0).toInt()); });
    q.close();
    return ids;
}

// Flag value 1 is always dropped here, whereas listDeptEmployees drops it only with skipDeleted.
// Flag value 3 is dropped with skipLeft. Rows come ordered by employee number.
QList<int> listSuitEmployees(platform::Database &db, int suitNo, const QString &deptCode, bool skipLeft)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT e.iEmplyID FROM sthrEmployee e INNER JOIN stsyEmandSuit a ON a.iEmplyID=e.iEmplyID "
                            "WHERE a.iSuitNo=:SuitNo AND e.iflag<>1 AND ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo"))
             + (skipLeft ? QStringLiteral(" AND e.iflag<>3") : QString())
             + QStringLiteral(" ORDER BY e.sEmplyNo"));
    q.bind(QStringLiteral("SuitNo"), suitNo).bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode));
    return intColumn(q);
}

QList<int> listDeptEmployees(platform::Database &db, const QString &deptCode, bool skipDeleted, bool skipLeft)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iEmplyID FROM sthrEmployee WHERE ") + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("DeptNo"))
             + (skipDeleted ? QStringLiteral(" AND iflag<>1") : QString())
             + (skipLeft ? QStringLiteral(" AND iflag<>3") : QString()) + QStringLiteral(" ORDER BY sEmplyNo"));
    q.bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode));
    return intColumn(q);
}

// Returns the sets that have rows in the month for any employee of the subtree. With skipDeleted,
// rows of employees flagged 1 do not count.
QList<int> listMonthSuits(platform::Database &db, const QString &month, const QString &deptCode, bool skipDeleted)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT DISTINCT d.iSuitNo FROM stsySalaryDetail d INNER JOIN sthrEmployee e "
                            "ON e.iEmplyID=d.iEmplyID WHERE d.sDate=:SalaryDate AND ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo"))
             + (skipDeleted ? QStringLiteral(" AND e.iflag<>1") : QString())
             + QStringLiteral(" ORDER BY d.iSuitNo"));
    q.bind(QStringLiteral("SalaryDate"), month).bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode));
    return intColumn(q);
}

// The highest batch of the set in the month; none when the set has no item list there.
std::optional<int> findMonthBatch(platform::Database &db, const QString &month, int suitNo)
{
    const QVariant batch = db.scalar(
        QStringLiteral("SELECT MAX(iBatchNo) FROM stsyTitle WHERE sSalaryDate=:SalaryDate AND iSuitNo=:SuitNo"),
        {{QStringLiteral("SalaryDate"), month}, {QStringLiteral("SuitNo"), suitNo}});
    // MAX over no rows yields NULL, which means the set has no batch there.
    if (!batch.isValid() || batch.isNull())
        return std::nullopt;
    return batch.toInt();
}

// Copies the set's present item list, in item number order, as the month's list under the given
// batch.
void writeMonthTitles(platform::Database &db, int batchNo, int suitNo, const QString &month)
{
    db.execute(QStringLiteral("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, iSalaryItemNo) "
                              "SELECT :BatchNo, iSuitNo, :SalaryDate, sSalaryItemName, sFormula, iSalaryItemNo "
                              "FROM stsySalaryItem WHERE iSuitNo=:SuitNo ORDER BY iSalaryItemNo"),
               {{QStringLiteral("BatchNo"), batchNo}, {QStringLiteral("SalaryDate"), month},
                {QStringLiteral("SuitNo"), suitNo}});
}

// Each distinct source item first removes any item already listed under the new batch and set that
// has its name or its number, and is then inserted. If two source batches list different items
// under one number or name, the row read later wins.
void copyMonthTitles(platform::Database &db, int batchNo, int suitNo, const QString &source, const QString &target)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT DISTINCT iSalaryItemNo, sItemsName, sFormula FROM stsyTitle "
                            "WHERE sSalaryDate=:SalaryDate AND iSuitNo=:SuitNo ORDER BY iSalaryItemNo"));
    q.bind(QStringLiteral("SalaryDate"), source).bind(QStringLiteral("SuitNo"), suitNo);
    q.open();
    q.forEachRow([&] {
        const QVariantMap row{{QStringLiteral("BatchNo"), batchNo},
                              {QStringLiteral("SuitNo"), suitNo},
                              {QStringLiteral("ItemNo"), q.value(0)},
                              {QStringLiteral("Name"), q.value(1)}};
        db.execute(QStringLiteral("DELETE FROM stsyTitle WHERE iBatchNo=:BatchNo AND iSuitNo=:SuitNo "
                                  "AND (sItemsName=:Name OR iSalaryItemNo=:ItemNo)"),
                   row);
        QVariantMap insert = row;
        insert.insert(QStringLiteral("SalaryDate"), target);
        insert.insert(QStringLiteral("Formula"), q.value(2));
        db.execute(QStringLiteral("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, "
                                  "iSalaryItemNo) VALUES (:BatchNo, :SuitNo, :SalaryDate, :Name, :Formula, :ItemNo)"),
                   insert);
    });
    q.close();
}

// Clears every row of the employee in the target month, whatever its set or batch. It then copies
// each of the employee's source-month rows under the new batch, keeping the set, fTotal and all
// MaxSalaryItems item columns. An employee without a source row ends up with no row in the target
// month.
void copyMonthDetails(platform::Database &db, int batchNo, int emplyId, const QString &source, const QString &target)
{
    db.execute(QStringLiteral("DELETE FROM stsySalaryDetail WHERE iEmplyID=:EmplyID AND sDate=:Target"),
               {{QStringLiteral("EmplyID"), emplyId}, {QStringLiteral("Target"), target}});
    QString items;
    for (int k = 1; k <= MaxSalaryItems; ++k)
        items += QStringLiteral(", ") + itemColumnName(k);
    db.execute(QStringLiteral("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal") + items
                   + QStringLiteral(") SELECT iEmplyID, :Target, :BatchNo, iSuitNo, fTotal") + items
                   + QStringLiteral(" FROM stsySalaryDetail WHERE iEmplyID=:EmplyID AND sDate=:Source"),
               {{QStringLiteral("EmplyID"), emplyId}, {QStringLiteral("Target"), target},
                {QStringLiteral("BatchNo"), batchNo}, {QStringLiteral("Source"), source}});
}

// An item list is kept while any detail row, of any month or set, carries its batch number.
void purgeOrphanTitles(platform::Database &db)
{
    db.execute(QStringLiteral("DELETE FROM stsyTitle WHERE NOT EXISTS "
                              "(SELECT 1 FROM stsySalaryDetail d WHERE d.iBatchNo = stsyTitle.iBatchNo)"));
}

// The employees to write: all listed, or the picked ones among them in pick order.
QList<int> chosen(const QList<int> &listed, const std::optional<QList<int>> &picked)
{
    // Example: listed 4, 7, 9 and picked 9, 2, 4 give 9, 4. A picked id outside the listed ones is
    // dropped.
    if (!picked)
        return listed;
    QList<int> out;
    for (int id : *picked)
        if (listed.contains(id))
            out.append(id);
    return out;
}

// The employees a set-mode run writes, per set of the request.
QList<QList<int>> suitEmployees(platform::Database &db, const NewMonthRequest &r)
{
    // Entry i belongs to SuitNos[i]; fromSuits and previewSalaryMonth index both lists together.
    QList<QList<int>> employees;
    for (int suit : r.SuitNos)
        employees.append(chosen(listSuitEmployees(db, suit, r.DeptCode, r.SkipLeft), r.Picked));
    return employees;
}

// The employees a copy run writes (and clears, when they have no row to copy).
QList<int> copyEmployees(platform::Database &db, const NewMonthRequest &r)
{
    // Picked ids are taken as they are, without the department or flag filters.
    return r.Picked ? *r.Picked : listDeptEmployees(db, r.DeptCode, r.SkipDeleted, r.SkipLeft);
}

// An item of a set as the month's rows are matched with it.
struct SuitItemKey {
    int Number = 0;
    QString Name;
};

// For each of the month's items, the set's item it stands for (an index into
// `suit`), or -1. An item is known by its name: a set renumbers its net pay
// whenever it gains an item, and swapping two items swaps their numbers'
// contents. Then by its number, for a month item whose name the set no longer
// has and a set item whose name the month does not have (the item renamed).
QList<int> matchSuitItems(const QList<SalaryMonthItem> &month, const QList<SuitItemKey> &suit)
{
    // Example: month items (1 Base), (2 Bonus), (3 Net) against set items (1 Base), (2 Meal), (3
    // Bonus), (4 Net). The names give 0, 2 and 3, and Meal is left unmatched. With month (2
    // Bonus), set (2 Award) and no Bonus in the set, the number pass matches them, because the
    // month has no item named Award.
    QList<int> match(month.size(), -1);
    QList<bool> taken(suit.size(), false);
    // The first pass matches by trimmed name. taken keeps one set item from matching two month
    // items.
    for (qsizetype k = 0; k < month.size(); ++k) {
        for (qsizetype j = 0; j < suit.size(); ++j) {
            if (!taken[j] && platform::trimBlanks(suit[j].Name) == platform::trimBlanks(month[k].ItemsName)) {
                match[k] = int(j);
                taken[j] = true;
                break;
            }
        }
    }
    const auto monthHasName = [&](const QString &name) {
        return std::any_of(month.begin(), month.end(), [&](const SalaryMonthItem &m) {
            return platform::trimBlanks(m.ItemsName) == platform::trimBlanks(name);
        });
    };
    for (qsizetype k = 0; k < month.size(); ++k) {
        if (match[k] >= 0)
            continue;
        for (qsizetype j = 0; j < suit.size(); ++j) {
            // The name test keeps a number match from claiming a set item whose name the month
            // lists elsewhere.
            if (!taken[j] && suit[j].Number == month[k].SalaryItemNo && !monthHasName(suit[j].Name)) {
                match[k] = int(j);
                taken[j] = true;
                break;
            }
        }
    }
    return match;
}

QList<SuitItemKey> keysOf(const TSuitArray &items)
{
    QList<SuitItemKey> keys;
    // ItemNo is text here. It is trimmed and read as a number, which gives 0 when it is not one.
    for (int j = 1; j <= items.itemCount(); ++j)
        keys.append({platform::trimBlanks(items[j].ItemNo).toInt(), items[j].Name});
    return keys;
}

QList<SuitItemKey> keysOf(const QList<SalaryItemRow> &items)
{
    QList<SuitItemKey> keys;
    for (const SalaryItemRow &item : items)
        keys.append({item.itemNo, item.name});
    return keys;
}

// A set's starting values under the month's own item list: each item takes
// the value of the set's item it stands for (0 without one), then the
// month's formulas are computed in item order.
void startingRowOfMonth(const TSuitArray &suitItems, const QList<SalaryMonthItem> &monthItems, TSuitArray &row)
{
    // match holds 0-based indexes into the set keys, while both arrays count from 1; this is why
    // the lines below use the +1 and the k - 1.
    const QList<int> match = matchSuitItems(monthItems, keysOf(suitItems));
    fillMonthItems(monthItems, row);
    for (int k = 1; k <= row.itemCount(); ++k)
        if (match[k - 1] >= 0)
            row[k].Value = suitItems[match[k - 1] + 1].Value;
    // The formulas run after the matched values are copied in, so they see those values.
    computeItems(row);
}

// The set's items (names, in item order) that the month's item list has no place for.
QStringList itemsMonthLacks(const QList<SalaryItemRow> &suitItems, const QList<SalaryMonthItem> &monthItems)
{
    // A set item that no month item claimed in either pass is reported as lacking.
    const QList<int> match = matchSuitItems(monthItems, keysOf(suitItems));
    QStringList missing;
    for (qsizetype j = 0; j < suitItems.size(); ++j)
        if (!match.contains(int(j)))
            missing.append(platform::trimBlanks(suitItems[j].name));
    return missing;
}

// The employees among `ids` with a row of the month (any set or batch), by
// employee number.
void findReplacedRows(platform::Database &db, const NewMonthRequest &r, const QList<int> &ids, NewMonthEffect &effect)
{
    // Only employees the run writes count; a row of the month for any other employee of the
    // subtree is not reported.
    const QSet<int> written(ids.begin(), ids.end());
    platform::Query q(db);
    // DISTINCT gives one entry per employee, however many sets or batches it has rows in. The
    // ordering keeps the list stable, because createSalaryMonth compares two previews for
    // equality.
    q.setSql(QStringLiteral("SELECT DISTINCT e.iEmplyID, e.sEmplyNo, e.sName FROM stsySalaryDetail d "
                            "INNER JOIN sthrEmployee e ON e.iEmplyID=d.iEmplyID WHERE d.sDate=:SalaryDate AND ")
             + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo"))
             + QStringLiteral(" ORDER BY e.sEmplyNo, e.iEmplyID"));
    q.bind(QStringLiteral("SalaryDate"), r.TargetMonth).bind(QStringLiteral("DeptNo"), deptSubtreePattern(r.DeptCode));
    q.open();
    q.forEachRow([&] {
        const int id = q.value(0).toInt();
        if (!written.contains(id))
            return;
        effect.ReplacedIds.append(id);
        effect.ReplacedNames.append(platform::trimBlanks(q.value(2).toString()));
    });
    q.close();
}

void report(const NewMonthHooks &hooks, int done, int total)
{
    if (hooks.Progress)
        hooks.Progress(done, total);
}

void fromSuits(platform::Database &db, const NewMonthRequest &r, int runBatch, const NewMonthHooks &hooks)
{
    const QList<QList<int>> employees = suitEmployees(db, r);
    // The total over all sets is known before writing, so the bar's maximum stays fixed. An
    // employee listed under two sets counts twice.
    int total = 0;
    for (const QList<int> &ids : employees)
        total += int(ids.size());
    int done = 0;
    report(hooks, done, total);
    for (qsizetype i = 0; i < r.SuitNos.size(); ++i) {
        const int suit = r.SuitNos[i];
        // The set's items are loaded into SuitItems, one set at a time.
        TSuitArray &items = SuitItems;
        LoadSuitItems(db, QString::number(suit), items);
        // A make-up run puts a set that already has a batch in the month back
        // under it; a set without one goes under the run's batch.
        std::optional<int> found = r.MakeUp ? findMonthBatch(db, r.TargetMonth, suit) : std::nullopt;
        const int batch = found.value_or(runBatch);
        if (!found)
            writeMonthTitles(db, batch, suit, r.TargetMonth);
        // Under a batch made earlier the rows follow that batch's item list,
        // which the set may have outgrown since.
        TSuitArray monthRow;
        // The month's own item list is loaded only when the set has employees to write.
        if (found && !employees[i].isEmpty())
            startingRowOfMonth(items, loadSalaryMonthItems(db, SalaryMonth{batch, suit, r.TargetMonth}), monthRow);
        const TSuitArray &row = found ? monthRow : items;
        // Statements prepared once for the set; the run's transaction keeps
        // the month whole.
        SalaryDetailWriter writer(db, row.itemCount());
        for (int id : employees[i]) {
            writer.write(batch, id, suit, r.TargetMonth, row);
            report(hooks, ++done, total);
        }
    }
}

void fromEarlierMonth(platform::Database &db, const NewMonthRequest &r, int batch, const NewMonthHooks &hooks)
{
    // Each set of the source month gets its item list under the single run batch before any detail
    // row is copied.
    for (int suit : listMonthSuits(db, r.SourceMonth, r.DeptCode, r.SkipDeleted))
        copyMonthTitles(db, batch, suit, r.SourceMonth, r.TargetMonth);
    const QList<int> ids = copyEmployees(db, r);
    const int total = int(ids.size());
    report(hooks, 0, total);
    int done = 0;
    for (int id : ids) {
        // Each copy first clears the employee's target-month rows, so a picked employee without a
        // source row loses its target-month rows.
        copyMonthDetails(db, batch, id, r.SourceMonth, r.TargetMonth);
        report(hooks, ++done, total);
    }
}

} // namespace

QList<QPair<int, QString>> listDeptSuits(platform::Database &db, const QString &deptCode)
{
    platform::Query q(db);
    // Lists the sets assigned to any employee of the subtree, each set once, ordered by set name.
    q.setSql(QStringLiteral("SELECT DISTINCT s.iSuitNo, s.sSuitName FROM stsyEmandSuit a "
                            "INNER JOIN sthrEmployee e ON e.iEmplyID=a.iEmplyID "
                            "INNER JOIN stsysuit s ON s.iSuitNo=a.iSuitNo "
                            "WHERE ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo")) + QStringLiteral(" ORDER BY s.sSuitName"));
    q.bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode));
    q.open();
    QList<QPair<int, QString>> suits;
    q.forEachRow([&] { suits.append({q.value(0).toInt(), q.value(1).toString()}); });
    q.close();
    return suits;
}

QStringList listEarlierMonths(platform::Database &db, const QString &deptCode, const QString &year)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT DISTINCT d.sDate FROM stsySalaryDetail d INNER JOIN sthrEmployee e "
                            "ON e.iEmplyID=d.iEmplyID WHERE ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo")) + QStringLiteral(" AND d.sDate LIKE :Year "
                            "ORDER BY d.sDate"));
    // The year text followed by % matches every month text that begins with that year.
    q.bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode)).bind(QStringLiteral("Year"), QString(year + QLatin1Char('%')));
    q.open();
    QStringList months;
    q.forEachRow([&] { months.append(q.value(0).toString()); });
    q.close();
    return months;
}

NewMonthEffect previewSalaryMonth(platform::Database &db, const NewMonthRequest &request)
{
    NewMonthEffect effect;
    QList<int> ids;
    // In copy mode no items are checked as missing, and every employee to copy counts.
    if (request.Copy) {
        ids = copyEmployees(db, request);
    } else {
        const QList<QList<int>> employees = suitEmployees(db, request);
        for (qsizetype i = 0; i < request.SuitNos.size(); ++i) {
            ids += employees[i];
            // Lacking items are looked for only in make-up runs, and only for sets that have
            // employees and already have a batch in the month.
            if (!request.MakeUp || employees[i].isEmpty())
                continue;
            const int suit = request.SuitNos[i];
            const std::optional<int> batch = findMonthBatch(db, request.TargetMonth, suit);
            if (!batch)
                continue;
            const QStringList missing = itemsMonthLacks(
                readSuitItems(db, suit), loadSalaryMonthItems(db, SalaryMonth{*batch, suit, request.TargetMonth}));
            if (!missing.isEmpty())
                effect.Missing.append({platform::trimBlanks(loadSuitName(db, suit)), missing});
        }
    }
    // ids can repeat an employee listed under two sets; findReplacedRows turns them into a set, so
    // each employee counts once.
    findReplacedRows(db, request, ids, effect);
    return effect;
}

int createSalaryMonth(platform::Database &db, const NewMonthRequest &request, const NewMonthHooks &hooks)
{
    // The lock is taken before anything is read, so the repeated preview and the writes work on
    // the month as it stands under the lock.
    platform::ExclusiveTransaction transaction(db, SalaryMonthLock);
    // Without an agreed preview the run goes ahead unchecked.
    if (request.Agreed && previewSalaryMonth(db, request) != *request.Agreed)
        throw platform::RecordChangedError();
    // The sets the user saw listed are the department's sets as stored.
    if (request.SuitsListed && !request.Copy) {
        QSet<int> stored;
        for (const auto &[suit, name] : listDeptSuits(db, request.DeptCode))
            stored.insert(suit);
        if (stored != QSet<int>(request.SuitNos.begin(), request.SuitNos.end()))
            throw platform::RecordChangedError();
    }
    // The batch is drawn only after both checks pass, so a refused run draws no number.
    const int batch = hooks.DrawBatch();
    if (request.Copy)
        fromEarlierMonth(db, request, batch, hooks);
    else
        fromSuits(db, request, batch, hooks);
    // Item lists whose batch no detail row carries are dropped before the commit.
    purgeOrphanTitles(db);
    transaction.commit();
    return batch;
}

} // namespace payroll
