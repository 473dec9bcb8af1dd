/*
 * Holds the fixed data of each statistics mode and builds the counting SQL for a HeadcountRequest.
 * statModeInfo, statItems and defaultStatItem supply the captions, columns and default choice that
 * the window lists. headcountStatement first checks the field against the mode's columns, then
 * picks one of three shapes: a count over a general query, an employee count, or a count of a
 * record table joined to employees. headcountTitleRule tells the picture how to caption the
 * grouped values.
 */
#include "statistics_import/statistics/headcount_statistics.h"

#include "core/dept_subtree.h"
#include "platform/text/date_text.h"

namespace statistics_import {

namespace {

// Turns UTF-16 caption and column pairs into StatItems, keeping their order.
QList<StatItem> items(std::initializer_list<std::pair<const char16_t *, const char16_t *>> pairs)
{
    QList<StatItem> list;
    for (const auto &[caption, column] : pairs)
        list << StatItem{QString::fromUtf16(caption), QString::fromUtf16(column)};
    return list;
}

// The record table of a mode, its date columns and how it joins employees.
struct RecordTable {
    // Ends in "where", so the status condition has to follow it directly.
    QString from;
    // Starts with AND, so it can follow the status condition.
    QString join;
    // Uses the :beginDate and :endDate placeholders that headcountStatement binds.
    QString dateCondition;
};

RecordTable recordTable(int mode)
{
    switch (mode) {
    case 5:
        return {QStringLiteral(" sthrEmployee as a,sthrRewPun as b where"), QStringLiteral("AND b.iEmplyId=a.iEmplyID "),
                QStringLiteral(" AND b.sEffectTime BETWEEN :beginDate AND :endDate")};
    case 4:
        // A training record matches when either its begin date or its end date falls inside the
        // range.
        return {QStringLiteral(" sthrEmployee as a ,sthrEmplyTrain as b where"),
                QStringLiteral("AND b.iEmplyID=a.iEmplyID "),
                QStringLiteral(" AND ((b.sBeginDate BETWEEN :beginDate AND :endDate)OR "
                               "(b.sEndDate BETWEEN :beginDate AND :endDate))")};
    // Called only for record modes, so in practice this branch serves mode 10.
    default:
        return {QStringLiteral(" sthrEmployee as a ,sthrEvaluate as b where"),
                QStringLiteral("AND b.iEmplyID=a.iEmplyID "),
                QStringLiteral(" AND b.sEvaluateTime BETWEEN :beginDate AND :endDate")};
    }
}

// Wraps the query's text as a subquery "q" and copies its bound values, so its own placeholders
// still resolve. Only the outer grouping is added, and DeptNo is not bound.
platform::SqlStatement generalQueryCount(const HeadcountRequest &request, int thisYear)
{
    // The query's own statement, values and all, is counted as a whole.
    const platform::SqlStatement &inner = *request.query;
    platform::SqlStatement statement(QString(), inner.values());
    const QString from = QStringLiteral(" FROM (") + inner.text() + QStringLiteral(") q");
    if (request.field == AgeColumn) {
        // Groups by birth year and reports thisYear minus that year as Title, skipping empty
        // birthdays.
        statement.append(QStringLiteral("SELECT :ThisYear - CAST(substr(sbirthday,1,4) AS INTEGER) as Title,"
                                        "COUNT(iEmplyID) as Num")
                         + from + QStringLiteral(" WHERE sbirthday<>'' GROUP BY substr(sbirthday,1,4)"));
        statement.bind(QStringLiteral("ThisYear"), thisYear);
    } else {
        statement.append(QStringLiteral("SELECT ") + request.field + QStringLiteral(" as Title,COUNT(iEmplyID) as Num")
                         + from + QStringLiteral(" GROUP BY ") + request.field);
    }
    return statement;
}

} // namespace

// Returns the mode number, caption, unit and date title; unknown modes fall back to headcount,
// which has no date title.
StatModeInfo statModeInfo(int mode)
{
    switch (mode) {
    case 4:
        return {4, QStringLiteral("培训管理统计"), QStringLiteral("人"), QStringLiteral("培训时间")};
    case 5:
        return {5, QStringLiteral("奖惩管理统计"), QStringLiteral("次"), QStringLiteral("生效时间")};
    case 10:
        return {10, QStringLiteral("考评管理统计"), QStringLiteral("人"), QStringLiteral("考评时间")};
    default:
        return {1, QStringLiteral("人员结构统计"), QStringLiteral("人"), QString()};
    }
}

bool isRecordMode(int mode) { return mode == 4 || mode == 5 || mode == 10; }

// The lists are built on first use and then shared; any mode other than 4, 5 and 10 gets the
// headcount list.
const QList<StatItem> &statItems(int mode)
{
    static const QList<StatItem> headcount = items({
        {u"性别", u"sSex"},           {u"学历", u"sEducate"},          {u"籍贯", u"sNative"},
        {u"婚否", u"sMarried"},       {u"生日", u"sBirthDay"},         {u"在职状况", u"sPost"},
        {u"职务", u"sTitle"},         {u"行政级别", u"sOfficeRank"},   {u"部门", u"sDept"},
        {u"职称", u"sTechTitle"},     {u"毕业学校", u"sCollege"},      {u"专业", u"sProfession"},
        {u"民族", u"sNation"},        {u"户口", u"sHuKou"},            {u"政治面貌", u"sPolity"},
        {u"外语语种", u"sLanguage"},  {u"外语水平", u"sForeignLangLevel"}, {u"计算机水平", u"sComputerLevel"},
        {u"参加工作时间", u"sWorkTime"}, {u"工龄", u"iWorkAge"},       {u"入单位时间", u"sInTime"},
        {u"离职时间", u"sOutTime"},   {u"本单位工龄", u"iWorkAgeInCorp"}, {u"签合同时间", u"sSignTime"},
        {u"合同终止时间", u"sNoSignTime"}, {u"首次合同时间", u"sSignTimeFirst"}, {u"岗位技能等级", u"sServer1"},
        {u"岗位技能分数", u"fTitleCount"}, {u"技能鉴定时间", u"sServer2"}, {u"岗位类别", u"sServer3"},
        {u"岗位名称", u"sServer4"},   {u"用工形式", u"sHireForm"},     {u"工资等级", u"sSalaryRank"},
        {u"年龄", u"amyage"},
    });
    static const QList<StatItem> rewards =
        items({{u"奖惩类型", u"iFlag"}, {u"奖惩主题", u"sName"}, {u"奖惩内容", u"sContent"}});
    static const QList<StatItem> trainings = items({{u"培训主题", u"sTrainTitle"}, {u"培训内容", u"sTrainContent"}});
    static const QList<StatItem> evaluations =
        items({{u"考评主题", u"sEvaluateTopic"}, {u"考评结果", u"sEvaluateResult"}});
    switch (mode) {
    case 4:
        return trainings;
    case 5:
        return rewards;
    case 10:
        return evaluations;
    default:
        return headcount;
    }
}

// Index 8 of the headcount list is the department column; record modes start at their first item.
int defaultStatItem(int mode) { return isRecordMode(mode) ? 0 : 8; }

bool isStatColumn(int mode, const QString &column)
{
    for (const StatItem &item : statItems(mode))
        if (item.column == column)
            return true;
    return false;
}

platform::SqlStatement headcountStatement(const HeadcountRequest &request, int thisYear)
{
    // The field is pasted into the SQL text, so a column not listed for the mode yields an empty
    // statement.
    if (!isStatColumn(request.mode, request.field))
        return {};
    // A general query is used only outside record modes.
    if (!isRecordMode(request.mode) && request.query)
        return generalQueryCount(request, thisYear);

    const QString &f = request.field;
    // The status condition and the subtree test are added to the employee table aliased as a in
    // every branch below.
    const QString status = statusFilter(request.status).condition;
    const QString dept = QStringLiteral("AND ") + deptSubtreeCondition(QStringLiteral("a.sDeptNo"), QStringLiteral("DeptNo"));
    platform::SqlStatement statement;
    if (!isRecordMode(request.mode)) {
        if (f == AgeColumn) {
            statement.append(QStringLiteral("SELECT :ThisYear - CAST(substr(a.sbirthday,1,4) AS INTEGER) as Title,"
                                            "COUNT(a.iEmplyID)as Num FROM sthrEmployee as a where")
                             + status + dept + QStringLiteral(" and a.sbirthday<>'' group by substr(a.sbirthday,1,4)"));
            statement.bind(QStringLiteral("ThisYear"), thisYear);
        } else {
            statement.append(QStringLiteral("SELECT a.") + f + QStringLiteral(" as Title,COUNT(a.iEmplyID)as Num FROM"
                                                                              " sthrEmployee as a where")
                             + status + dept + QStringLiteral("  group by a.") + f);
        }
    } else {
        const RecordTable table = recordTable(request.mode);
        // The status condition follows "where" directly, then come the join, the subtree test and
        // an optional date range.
        statement.append(QStringLiteral("SELECT b.") + f + QStringLiteral(" as Title, COUNT(a.iEmplyID)as Num FROM")
                         + table.from + status + table.join + dept + u' ');
        if (request.dateRange) {
            statement.append(table.dateCondition);
            statement.bind(QStringLiteral("beginDate"), platform::shortDateText(request.begin));
            statement.bind(QStringLiteral("endDate"), platform::shortDateText(request.end));
        }
        statement.append(QStringLiteral(" group by b.") + f);
    }
    // Bound in both the employee and record forms; the general-query form returned earlier.
    statement.bind(QStringLiteral("DeptNo"), deptSubtreePattern(request.deptNo));
    return statement;
}

// The age field takes precedence; other fields in mode 5 get the reward-kind rule.
TitleRule headcountTitleRule(int mode, const QString &field)
{
    if (field == AgeColumn)
        return TitleRule::Age;
    if (mode == 5)
        return TitleRule::RewardKind;
    return TitleRule::Plain;
}

} // namespace statistics_import
