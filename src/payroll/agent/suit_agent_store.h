#pragma once

#include "platform/db/row_version.h"
#include "payroll/suits/suit_reader.h"
#include "platform/text/search_title.h"

#include <QList>
#include <QPair>
#include <QString>

namespace platform {
class Database;
}

namespace payroll {

// One employee as the set assignment lists him, with his set (0 and empty
// when he has none).
struct AgentEmployee {
    int id = 0;
    QString name;
    QString number;
    QString dept;
    QString title;
    QString techTitle;
    QString salaryRank;
    QString sex;
    int flag = 0;
    int suitNo = 0;
    QString suitName;
};

// The tree codes of the two nodes after the departments.
inline const QString AllEmployeesCode = QStringLiteral("##");
inline const QString WithoutSuitCode = QStringLiteral("@@");

// Employee lists, live sets and the writes of stsyEmandSuit for the set
// assignment window. Database errors are not caught here: they end the
// command with the engine's text.
class SuitAgentStore {
public:
    explicit SuitAgentStore(platform::Database &db);

    // The status classes of the status box, in its order: (caption, class);
    // class 5 is everybody but the deleted, the others that iflag.
    static const QList<QPair<QString, int>> &StatusClasses();
    // The search columns, in the box's order: (caption, column of sthrEmployee).
    static const QList<QPair<QString, QString>> &SearchColumns();

    // The employees of a tree node: "##" all, "@@" those without a set, a
    // two-character code (the company) nobody, any other code the
    // departments beginning with it. Ordered by name (GBK), then number.
    QList<AgentEmployee> EmployeesOfNode(const QString &code, int statusClass);
    // How Search matches its text; the title of its list is built from the
    // same value.
    static constexpr platform::SearchMatch SearchMatch = platform::SearchMatch::Contains;
    // Employees not deleted whose column (by its caption in SearchColumns)
    // matches the text (SearchMatch); an unknown caption finds nobody.
    QList<AgentEmployee> Search(const QString &columnCaption, const QString &text);

    QList<SuitEntry> LiveSuits();                  // GBK name order
    QList<SalaryItemRow> SuitItems(int suitNo);    // ascending item number

    // Gives the set to the employees (fSalaryDegree 0), replacing their rows,
    // in one transaction: a failure changes nothing and is thrown on.
    // `asRead` holds, for each employee in order, his assignment row as the
    // window read it (see AssignmentAsRead): when another copy changed one
    // since, deleted an employee or the set, nothing is written and
    // platform::RecordChangedError is thrown.
    void Assign(const QList<int> &employeeIds, int suitNo, const QList<platform::RowVersion> &asRead = {});
    // Removes the employees' rows in one transaction (checked as Assign).
    void Withdraw(const QList<int> &employeeIds, const QList<platform::RowVersion> &asRead = {});

    // An employee's assignment row as a list shows it: his set number, or
    // none (empty text or 0) for no row.
    static platform::RowVersion AssignmentAsRead(int employeeId, const QString &suitNoShown);

private:
    QList<AgentEmployee> readEmployees(const QString &where, const QVariantMap &params);

    platform::Database &m_db;
};

} // namespace payroll
