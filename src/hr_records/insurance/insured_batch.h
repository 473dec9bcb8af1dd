#pragma once

#include "hr_records/insurance/insured_person.h"
#include "platform/db/database.h"
#include "platform/db/sql_statement.h"
#include "platform/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

// The batch setting of insured persons: many employees get the same
// insurance settings, each a fresh row of hrInsManInfo.
namespace insurance {

// The employment categories of the batch window's list, by kind 0 to 4.
QStringList employeeCategories();
// Kind 10: the statement of a search, run as it is.
inline constexpr int SearchKind = 10;

// The employees of a category in the department and its sub-departments,
// in id order.
platform::SqlStatement categoryStatement(int kind, const QString &deptNo);

// One listed employee, as the batch takes his data into the new row.
struct BatchEmployee {
    int id = 0;
    QString emplyNo, name, sex, dept, title, idCard, insuranceNo, birthDay, huKou, deptNo;
};
// The rows of a statement on sthrEmployee (throws platform::DbError).
QList<BatchEmployee> readEmployees(platform::Database &db, const platform::SqlStatement &statement);

// The common settings of a batch.
struct BatchSettings {
    int insYears = 0;
    DayPicker start, end; // an unticked date is left out of the row
    QString state;
    QStringList numberTexts; // the fourteen boxes, in the order of defaultColumns()
    bool withMemo = false;   // the memo goes into the row only when asked
    QString memo;
};

// Replaces each employee's row by one built from his listed data and the
// settings. The fourteen texts are read first (a blank one as 0): one that
// holds no number refuses the whole batch, naming the box, before anyone is
// touched. Each employee's delete and insert are one transaction: a failure
// keeps that employee's previous row, stops the batch with "保存数据出错！"
// and leaves the employees before him with their new rows. Gives the number
// of employees saved.
platform::Outcome<int> saveBatch(platform::Database &db, const QList<BatchEmployee> &employees,
                                 const BatchSettings &settings);

} // namespace insurance
