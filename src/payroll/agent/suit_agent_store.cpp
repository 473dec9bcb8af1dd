/*
 * Reads employees together with the salary set each is assigned to, either under a department node
 * and status class or by searching one column, and writes those assignments. Every read goes
 * through readEmployees, which appends a WHERE condition to one shared select and sorts the rows
 * by name. Assign and Withdraw each run in a single transaction. Before changing anything, each
 * checks the row versions that AssignmentAsRead built from what the window showed, so a save is
 * measured against the assignments as they were read.
 */
#include "payroll/agent/suit_agent_store.h"

#include "core/dept_subtree.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/gbk.h"

#include <algorithm>

namespace payroll {

namespace {

// The LEFT JOINs keep employees who have no assignment, with a null set number and set name. Every
// caller's condition is appended straight after the trailing "WHERE ".
const QString kEmployeeSelect = QStringLiteral(
    "SELECT e.iEmplyID, e.sName, e.sEmplyNo, e.sDept, e.sTitle, e.sTechTitle, e.sSalaryRank, e.sSex, e.iflag, "
    "a.iSuitNo AS iSuitNo, s.sSuitName AS sSuitName "
    "FROM sthrEmployee e LEFT JOIN stsyEmandSuit a ON a.iEmplyID = e.iEmplyID "
    "LEFT JOIN stsysuit s ON s.iSuitNo = a.iSuitNo WHERE ");

// Class 5 lists everyone whose iflag is not 1. Any other class is bound as :Status and matched
// exactly, so class 0 lists only employees whose iflag is 0.
QString statusCondition(int statusClass)
{
    return statusClass == 5 ? QStringLiteral("e.iflag<>1") : QStringLiteral("e.iflag=:Status");
}

} // namespace

SuitAgentStore::SuitAgentStore(platform::Database &db) : m_db(db) {}

// Caption and status class pairs in display order. The number is what EmployeesOfNode receives as
// statusClass.
const QList<QPair<QString, int>> &SuitAgentStore::StatusClasses()
{
    static const QList<QPair<QString, int>> classes{{QStringLiteral("所有在离职类别"), 5},
                                                    {QStringLiteral("在职人员"), 2},
                                                    {QStringLiteral("离职人员"), 3},
                                                    {QStringLiteral("试用人员"), 4},
                                                    {QStringLiteral("未填写在离职类别人员"), 0}};
    return classes;
}

// Maps a caption to the sthrEmployee column it searches. Search picks the column by caption, so
// only names from this list are ever pasted into the SQL.
const QList<QPair<QString, QString>> &SuitAgentStore::SearchColumns()
{
    static const QList<QPair<QString, QString>> columns{
        {QStringLiteral("员工姓名"), QStringLiteral("sName")},
        {QStringLiteral("员工编号"), QStringLiteral("sEmplyNo")},
        {QStringLiteral("性别"), QStringLiteral("sSex")},
        {QStringLiteral("学历"), QStringLiteral("sEducate")},
        {QStringLiteral("籍贯"), QStringLiteral("sNative")},
        {QStringLiteral("婚否"), QStringLiteral("sMarried")},
        {QStringLiteral("生日"), QStringLiteral("sBirthDay")},
        {QStringLiteral("在职状况"), QStringLiteral("sPost")},
        {QStringLiteral("职务"), QStringLiteral("sTitle")},
        {QStringLiteral("行政级别"), QStringLiteral("sOfficeRank")},
        {QStringLiteral("部门"), QStringLiteral("sDept")},
        {QStringLiteral("职称"), QStringLiteral("sTechTitle")},
        {QStringLiteral("毕业学校"), QStringLiteral("sCollege")},
        {QStringLiteral("专业"), QStringLiteral("sProfession")},
        {QStringLiteral("电话"), QStringLiteral("sPhone")},
        {QStringLiteral("社保号"), QStringLiteral("sInsuranceNo")},
        {QStringLiteral("民族"), QStringLiteral("sNation")},
        {QStringLiteral("户口"), QStringLiteral("sHuKou")},
        {QStringLiteral("政治面貌"), QStringLiteral("sPolity")},
        {QStringLiteral("外语语种"), QStringLiteral("sLanguage")},
        {QStringLiteral("外语水平"), QStringLiteral("sForeignLangLevel")},
        {QStringLiteral("计算机水平"), QStringLiteral("sComputerLevel")},
        {QStringLiteral("特长"), QStringLiteral("sSpecialSkill")},
        {QStringLiteral("参加工作时间"), QStringLiteral("sWorkTime")},
        {QStringLiteral("工龄"), QStringLiteral("iWorkAge")},
        {QStringLiteral("入单位时间"), QStringLiteral("sInTime")},
        {QStringLiteral("离职时间"), QStringLiteral("sOutTime")},
        {QStringLiteral("本单位工龄"), QStringLiteral("iWorkAgeInCorp")},
        {QStringLiteral("签合同时间"), QStringLiteral("sSignTime")},
        {QStringLiteral("合同终止时间"), QStringLiteral("sNoSignTime")},
        {QStringLiteral("工资等级"), QStringLiteral("sSalaryRank")},
        {QStringLiteral("电子邮件"), QStringLiteral("sEmail")},
        {QStringLiteral("通讯地址"), QStringLiteral("sPostAddress")},
        {QStringLiteral("邮政编码"), QStringLiteral("sPostCode")},
        {QStringLiteral("身份证号码"), QStringLiteral("sIDCard")},
        {QStringLiteral("银行名称"), QStringLiteral("sBankName")},
        {QStringLiteral("银行卡号"), QStringLiteral("sBankNo")},
    };
    return columns;
}

// The code is WithoutSuitCode, AllEmployeesCode or a department code. Each adds its own condition
// to the status condition.
QList<AgentEmployee> SuitAgentStore::EmployeesOfNode(const QString &code, int statusClass)
{
    QVariantMap params;
    // :Status is bound only when statusCondition puts it in the SQL, which is every class except
    // 5.
    if (statusClass != 5)
        params.insert(QStringLiteral("Status"), statusClass);
    QString where = statusCondition(statusClass);
    // Employees without any stsyEmandSuit row, in any department.
    if (code == WithoutSuitCode) {
        where += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM stsyEmandSuit x WHERE x.iEmplyID = e.iEmplyID)");
    } else if (code != AllEmployeesCode) {
        // The company root lists nobody.
        if (code.size() == 2)
            return {};
        where += QStringLiteral(" AND ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("Code"));
        // Any other department code lists that department and every department beneath it.
        params.insert(QStringLiteral("Code"), deptSubtreePattern(code));
    }
    return readEmployees(where, params);
}

// An unknown caption returns an empty list without querying.
QList<AgentEmployee> SuitAgentStore::Search(const QString &columnCaption, const QString &text)
{
    const auto &columns = SearchColumns();
    const auto found = std::find_if(columns.begin(), columns.end(),
                                    [&](const QPair<QString, QString> &c) { return c.first == columnCaption; });
    if (found == columns.end())
        return {};
    // Number columns are searched by their text as well.
    const QString where = QStringLiteral("lower(CAST(e.") + found->second
                          + QStringLiteral(" AS TEXT)) LIKE lower(:Text)") + platform::likeEscapeClause()
                          + QStringLiteral(" AND e.iflag<>1");
    // lower() on both sides makes the match ignore case. Unlike a node listing, a search always
    // drops employees whose iflag is 1, whatever status class is chosen.
    return readEmployees(where, {{QStringLiteral("Text"), platform::likePattern(text, SearchMatch)}});
}

// Binds each named parameter, maps every row to an AgentEmployee, and only then sorts the list.
QList<AgentEmployee> SuitAgentStore::readEmployees(const QString &where, const QVariantMap &params)
{
    platform::Query q(m_db);
    q.setSql(kEmployeeSelect + where);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    QList<AgentEmployee> list;
    q.forEachRow([&] {
        AgentEmployee e;
        e.id = q.asInt(QStringLiteral("iEmplyID"));
        e.name = q.asString(QStringLiteral("sName"));
        e.number = q.asString(QStringLiteral("sEmplyNo"));
        e.dept = q.asString(QStringLiteral("sDept"));
        e.title = q.asString(QStringLiteral("sTitle"));
        e.techTitle = q.asString(QStringLiteral("sTechTitle"));
        e.salaryRank = q.asString(QStringLiteral("sSalaryRank"));
        e.sex = q.asString(QStringLiteral("sSex"));
        e.flag = q.asInt(QStringLiteral("iflag"));
        e.suitNo = q.asInt(QStringLiteral("iSuitNo"));
        e.suitName = q.asString(QStringLiteral("sSuitName"));
        list.append(e);
    });
    q.close();
    // Names are ordered by GBK comparison. Equal names fall back to comparing employee numbers as
    // strings, so "10" comes before "9". The stable sort keeps the read order when both are equal.
    std::stable_sort(list.begin(), list.end(), [](const AgentEmployee &a, const AgentEmployee &b) {
        const int byName = platform::gbkCompare(a.name, b.name);
        return byName != 0 ? byName < 0 : a.number < b.number;
    });
    return list;
}

QList<SuitEntry> SuitAgentStore::LiveSuits() { return readLiveSuits(m_db); }

QList<SalaryItemRow> SuitAgentStore::SuitItems(int suitNo) { return readSuitItems(m_db, suitNo); }

// suitNoShown is the text kept in the list's hidden column. Blank or non-numeric text gives 0,
// which expects no row for the employee. " 12 " trims to 12 and expects a row holding set 12.
platform::RowVersion SuitAgentStore::AssignmentAsRead(int employeeId, const QString &suitNoShown)
{
    const QVariantMap key{{QStringLiteral("iEmplyID"), employeeId}};
    const int suitNo = suitNoShown.trimmed().toInt();
    if (suitNo == 0)
        return platform::RowVersion::absent(QStringLiteral("stsyEmandSuit"), key);
    return platform::RowVersion(QStringLiteral("stsyEmandSuit"), key, {{QStringLiteral("iSuitNo"), suitNo}});
}

void SuitAgentStore::Assign(const QList<int> &employeeIds, int suitNo, const QList<platform::RowVersion> &asRead)
{
    // An empty selection does nothing and opens no transaction.
    if (employeeIds.isEmpty())
        return;
    platform::Transaction transaction(m_db);
    // Every version is checked before the first write, so a stale row stops the save before
    // anything changes.
    for (const platform::RowVersion &version : asRead)
        version.check(m_db);
    // The set chosen is still a set (a server holds it until the commit, so
    // that its delete waits and then takes these assignments too).
    platform::Query set(m_db);
    set.setSql(QStringLiteral("SELECT iSuitNo FROM stsysuit WHERE iSuitNo=:SuitNo AND iflag=1")
               + (m_db.isServer() ? QStringLiteral(" FOR UPDATE") : QString()));
    set.bind(QStringLiteral("SuitNo"), suitNo);
    set.open();
    // A missing or no longer live set (iflag not 1) is reported as a changed record.
    if (set.isEmpty())
        throw platform::RecordChangedError();
    // Any old row is deleted first, so each employee ends up with exactly one row for the new set.
    for (int id : employeeIds)
        m_db.execute(QStringLiteral("DELETE FROM stsyEmandSuit WHERE iEmplyID=:Id"), {{QStringLiteral("Id"), id}});
    // INSERT ... SELECT inserts nothing for an employee who has been deleted. That zero count is
    // what raises the error. The salary degree starts at 0.
    for (int id : employeeIds)
        if (m_db.execute(QStringLiteral("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) "
                                        "SELECT iEmplyID, :SuitNo, 0 FROM sthrEmployee WHERE iEmplyID=:Id"),
                         {{QStringLiteral("SuitNo"), suitNo}, {QStringLiteral("Id"), id}})
            == 0)
            throw platform::RecordChangedError(); // the employee is gone
    transaction.commit();
}

// Withdraw has no set check. An employee who already has no row deletes nothing and raises no
// error.
void SuitAgentStore::Withdraw(const QList<int> &employeeIds, const QList<platform::RowVersion> &asRead)
{
    if (employeeIds.isEmpty())
        return;
    platform::Transaction transaction(m_db);
    for (const platform::RowVersion &version : asRead)
        version.check(m_db);
    for (int id : employeeIds)
        m_db.execute(QStringLiteral("DELETE FROM stsyEmandSuit WHERE iEmplyID=:Id"), {{QStringLiteral("Id"), id}});
    transaction.commit();
}

} // namespace payroll
