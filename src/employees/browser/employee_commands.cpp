/*
 * Builds the statements, page lists and text tables behind the employee browser's prints and
 * exports, without running any of them. cardEntryPrint turns a menu entry into up to five pairs of
 * statement and report page. It uses employeeStatement, relatedStatement (the employee as a
 * one-row subquery left-joined to one related table) or no statement for blank forms. The
 * department prints pick their iflag condition through deptPrintCondition, attendanceCalendar lays
 * a month out as named memo texts, and exportTitle names a spreadsheet export.
 */
#include "employees/browser/employee_commands.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace employee_commands {

namespace {

// Spaces on both sides let it sit directly after "WHERE" or "AND" and before the next keyword.
const QString NotDeleted = QStringLiteral(" iflag<>1 ");

// The subquery narrows b to the one employee, so the LEFT JOIN yields one row per related row, or
// a single row with empty c columns when there are none.
const QString RelatedHead =
    QStringLiteral("SELECT b.*,c.* FROM (SELECT a.* FROM sthrEmployee as a WHERE a.iEmplyId=:EmplyID) as b");

QString relatedJoin(RelatedTable table)
{
    switch (table) {
    case RelatedTable::WorkExperience:
        return QStringLiteral(" LEFT JOIN sthrEmplyWorkExp as c ON b.iEmplyID=c.iEmplyId");
    case RelatedTable::RewardsPunishments:
        return QStringLiteral(" LEFT JOIN sthrRewPun as c ON b.iEmplyID=c.iEmplyId");
    case RelatedTable::Relations:
        return QStringLiteral(" LEFT JOIN sthrEmplyRelationShip as c ON b.iEmplyID=c.iEmplyId");
    case RelatedTable::Training:
        return QStringLiteral(" LEFT JOIN sthrEmplyTrain as c ON b.iEmplyID=c.iEmplyId");
    case RelatedTable::Transfers:
        return QStringLiteral(" LEFT JOIN sthrEmplyPosChange as c ON b.iEmplyID=c.iEmplyId");
    }
    return {};
}

} // namespace

// Fills the five slots in order; sources past the fifth are dropped, and unused slots keep the
// default of no statement and page -1.
CardPrint cardPrint(std::initializer_list<CardSource> sources)
{
    CardPrint print;
    size_t k = 0;
    for (const CardSource &source : sources)
        if (k < print.size())
            print[k++] = source;
    return print;
}

platform::SqlStatement employeeStatement(int emplyId)
{
    return platform::SqlStatement(QStringLiteral("Select * from sthrEmployee where iEmplyId=:EmplyID"),
                                  {{QStringLiteral("EmplyID"), emplyId}});
}

platform::SqlStatement relatedStatement(int emplyId, RelatedTable table)
{
    return platform::SqlStatement(RelatedHead + relatedJoin(table), {{QStringLiteral("EmplyID"), emplyId}});
}

platform::SqlStatement blankFormStatement()
{
    return platform::SqlStatement(QStringLiteral("Select * from sthrEmployee where iEmplyId=-10"));
}

CardPrint cardEntryPrint(CardEntry entry, int emplyId)
{
    using RT = RelatedTable;
    // Each related source is this employee's join for the given report page.
    const auto related = [emplyId](RT table, int page) { return CardSource{relatedStatement(emplyId, table), page}; };
    // Blank forms have a page but no statement.
    const auto blank = [](int page) { return CardSource{{}, page}; };
    switch (entry) {
    // For example, WithFullHistory fills all five slots, with pages 19 to 23.
    case CardEntry::StyleOne:
        return cardPrint({{employeeStatement(emplyId), 0}});
    case CardEntry::StyleTwo:
        return cardPrint({{employeeStatement(emplyId), 8}});
    case CardEntry::WithWorkExperience:
        return cardPrint({related(RT::WorkExperience, 6)});
    case CardEntry::WithWorkExperienceTwo:
        return cardPrint({related(RT::WorkExperience, 25)});
    case CardEntry::WithRelationsRewards:
        return cardPrint({related(RT::WorkExperience, 14), related(RT::RewardsPunishments, 15),
                          related(RT::Relations, 16)});
    case CardEntry::WithFullHistory:
        return cardPrint({related(RT::WorkExperience, 19), related(RT::Training, 20), related(RT::Relations, 21),
                          related(RT::RewardsPunishments, 22), related(RT::Transfers, 23)});
    case CardEntry::BlankStyleOne:
        return cardPrint({{blankFormStatement(), 1}});
    case CardEntry::BlankWorkExperienceTwo:
        return cardPrint({blank(24)});
    case CardEntry::BlankRelationsRewards:
        return cardPrint({blank(12), blank(13)});
    case CardEntry::BlankFullHistory:
        return cardPrint({blank(17), blank(18)});
    }
    return {};
}

// Status 1 and any value not listed give an empty condition, which the callers below treat as a
// search result.
QString deptPrintCondition(int listStatus)
{
    switch (listStatus) {
    case 0:
        return QStringLiteral(" iflag=0 ");
    case 2:
        return QStringLiteral(" iflag=2 ");
    case 3:
        return QStringLiteral(" iflag=3 ");
    case 4:
        return QStringLiteral(" iflag=4 ");
    case 5:
        return NotDeleted;
    default:
        return {};
    }
}

platform::SqlStatement deptAddressStatement(int listStatus, const QString &deptCode,
                                            const platform::SqlStatement &listSql)
{
    const QString condition = deptPrintCondition(listStatus);
    // An empty condition means a search result, so the list's own statement is printed unchanged.
    if (condition.isEmpty())
        return listSql;
    // Code "0102" binds "0102%", matching that code and every code that starts with it. The
    // condition's own spaces separate it from "AND" and "ORDER BY".
    return platform::SqlStatement(QStringLiteral("SELECT * FROM sthrEmployee WHERE sDeptNo LIKE :DeptNo AND")
                                      + condition + QStringLiteral("ORDER BY sEmplyNo"),
                                  {{QStringLiteral("DeptNo"), QString(deptCode + u'%')}});
}

platform::SqlStatement deptWorkExperienceStatement(int listStatus, const QString &deptCode)
{
    QString condition = deptPrintCondition(listStatus);
    // Here a search result falls back to every employee of the department except the deleted.
    if (condition.isEmpty())
        condition = NotDeleted;
    // The outer order keeps each employee's rows together on both engines.
    return platform::SqlStatement(
        QStringLiteral("SELECT b.*,c.* FROM (SELECT a.* FROM sthrEmployee as a WHERE") + condition
            + QStringLiteral("AND (sDeptNo like :DeptNo)) as b")
            + relatedJoin(RelatedTable::WorkExperience) + QStringLiteral(" ORDER BY b.sEmplyNo, b.iEmplyID"),
        {{QStringLiteral("DeptNo"), QString(deptCode + u'%')}});
}

QMap<QString, QString> attendanceCalendar(int year, int month)
{
    QMap<QString, QString> texts;
    // Row 0 of each weekday column holds its heading, under the key "Mm_wc" + column + "0".
    const char *headings[] = {"周日Sun", "周一Mon", "周二Tues", "周三Wed", "周四Thurs", "周五Friday", "周六Sat"};
    for (int c = 0; c < 7; ++c)
        texts.insert(QString(QStringLiteral("Mm_wc") + QString::number(c) + u'0'), QString::fromUtf8(headings[c]));
    texts.insert(QStringLiteral("Mm_wcDate"),
                 QString::number(year) + QStringLiteral("年") + QString::number(month) + QStringLiteral("月"));
    const QDate first(year, month, 1);
    const int length = first.daysInMonth();
    // dayOfWeek gives 1 for Monday up to 7 for Sunday, so % 7 puts Sunday at 0 and Saturday at 6.
    const auto column = [](const QDate &day) { return day.dayOfWeek() % 7; }; // Sunday 0 .. Saturday 6
    texts.insert(QString(QStringLiteral("Mm_wc") + QString::number(column(first)) + u'1'), QStringLiteral("1"));
    // Day 1 sits in row 1; if it is a Saturday, day 2 (a Sunday) opens row 2. For example, a
    // 31-day month that starts on a Friday ends with day 31 in row 6.
    int row = column(first) == 6 ? 2 : 1;
    for (int d = 2; d <= length; ++d) {
        const QDate day(year, month, d);
        texts.insert(QString(QStringLiteral("Mm_wc") + QString::number(column(day)) + QString::number(row)), QString::number(d));
        // A new row starts after each Saturday.
        if (column(day) == 6)
            ++row;
    }
    return texts;
}

QString exportTitle(bool hasNode, const QString &nodeText, int listStatus)
{
    // This stays the class word for status 0, 1 or any value not listed below, even when a node
    // exists.
    QString title = QStringLiteral("未分类人员");
    if (!hasNode)
        return title;
    switch (listStatus) {
    case 2:
        title = QStringLiteral("在职");
        break;
    case 3:
        title = QStringLiteral("离职");
        break;
    case 4:
        title = QStringLiteral("试用");
        break;
    case 5:
        title = QStringLiteral("所有类别");
        break;
    default:
        break;
    }
    // For example, status 2 and node "财务部" give "在职_财务部人员档案"; a node text containing "/" drops the
    // node name and gives "在职_人员档案".
    if (!nodeText.contains(u'/'))
        return title + u'_' + nodeText + QStringLiteral("人员档案");
    return title + QStringLiteral("_人员档案");
}

} // namespace employee_commands
