#pragma once

#include "platform/db/sql_statement.h"

#include <QList>
#include <QString>
#include <optional>

namespace platform {
class Database;
}

namespace statistics_import {

// The chosen day as the date bar holds it: texts, not checked to form a
// real date (a day such as 02-31 simply matches nobody).
struct ReminderDate {
    QString year;
    QString month; // two digits
    QString day;   // two digits
    QString dayText() const { return year + u'-' + month + u'-' + day; }
    QString monthText() const { return year + u'-' + month; }
};

// The lunar month and day of the chosen day ("03", "04"); empty when the
// day lies beyond the lunar table, which then matches nobody.
struct LunarMonthDay {
    QString month;
    QString day;
};

// One item of the standard catalogue.
struct ReminderEvent {
    int kind = 0;
    QString caption;
    int icon = 0;
};

// One custom date column the layout names: its number (1 to 9) and caption.
struct CustomDateColumn {
    int number = 0;
    QString caption;
};

// One employee found by an event.
struct ReminderPerson {
    int id = 0;
    QString name;
    QString number;
    QString dept;
    QString title;
    QString post;
    QString birthDay;
    QString lunarBirthDay;
    QString inTime;
    QString signTime;
    QString noSignTime;
    QString outTime;
    QString sex;
    QString customValue;
    int flag = 0;
};

// The statements of the HR reminders: which employees have an event on a
// day or in a month. The whole company is searched ("00%").
class ReminderQueries {
public:
    explicit ReminderQueries(platform::Database &db);

    // The sixteen standard events, in catalogue order.
    static const QList<ReminderEvent> &StandardEvents();
    static bool isLunarKind(int kind) { return kind == 22 || kind == 23; }
    static bool isProbationKind(int kind) { return kind >= 50 && kind <= 61; }

    // The statement of a standard event (nothing for an unknown kind); the
    // leaver filter leaves out employees who left, for kinds 8 to 31.
    static std::optional<platform::SqlStatement> StandardStatement(int kind, const ReminderDate &date,
                                                                   bool filterLeavers, const LunarMonthDay &lunar);
    // The statement of custom date column k: values beginning with the month
    // (even kind) or the day (odd kind). Kinds are 10k and 10k+1.
    static std::optional<platform::SqlStatement> CustomStatement(int kind, const ReminderDate &date);
    // The column's name, "sDCustCom1" to "sDCustCom9"; empty otherwise.
    static QString customColumnName(int number);

    // How many employees each standard event finds, in catalogue order, and
    // each custom column in the month then on the day, column by column: the
    // counts of the events' statements, all read in one statement (none for
    // no columns). Throw platform::DbError.
    QList<int> StandardCounts(const ReminderDate &date, bool filterLeavers, const LunarMonthDay &lunar);
    QList<int> CustomCounts(const QList<CustomDateColumn> &columns, const ReminderDate &date);
    // Who the statement finds, in its order; the custom column's value goes
    // along when it is named. Throws platform::DbError.
    QList<ReminderPerson> People(const platform::SqlStatement &statement, const QString &customColumn = {});
    // The custom date columns of the layout, in its order; a column named
    // twice comes twice, rows naming other columns are left out.
    QList<CustomDateColumn> CustomDateColumns(int layout);

private:
    platform::Database &m_db;
};

} // namespace statistics_import
