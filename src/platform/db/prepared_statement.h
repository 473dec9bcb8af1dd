#pragma once

#include "platform/db/database.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A statement prepared once and run many times with new values (the many
// rows of one batch write), or a read stepped through forward only without
// keeping its rows. Parameters are ":Name" as in Query, matched regardless of
// case; a parameter left unbound is an error.
//
// On a file the statement goes to the engine directly: a value is bound
// where it stands, and a row is read without a variant per value, so that a
// month of rows costs little more than the engine's own work. On a server it
// runs through the driver, with the same results.
class PreparedStatement {
public:
    // Throws DbError when the engine refuses the text.
    PreparedStatement(Database &db, const QString &sql);
    ~PreparedStatement();

    PreparedStatement &bind(const QString &name, const QVariant &value);
    // The place of a parameter that occurs once, for binding many rows
    // without looking the name up each time; -1 when there is none.
    int position(const QString &name) const;
    PreparedStatement &bindAt(int position, const QVariant &value);
    // The same for the many numbers of a row, without a variant on a file.
    PreparedStatement &bindFloatAt(int position, double value);
    PreparedStatement &bindIntegerAt(int position, qint64 value);
    // Runs with the values bound so far; returns the rows affected.
    int execute();

    // Runs a statement with rows; next() moves to the first row, then on.
    void open();
    bool next();
    // Of the current row; NULL reads as 0.
    double asFloat(int column) const;
    qint64 asInt64(int column) const;
    bool isNull(int column) const;
    // A text column of the current row (NULL reads as empty text).
    QString asString(int column) const;
    // The columns first..first+count-1 of the current row as numbers, a NULL
    // as `nullValue`, in one call per row; returns how many were NULL.
    int readFloats(int firstColumn, int count, double *values, double nullValue) const;

    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

private:
    void requireAllBound();
    void requirePosition(int position) const;
    void markBound(int position);
    [[noreturn]] void throwEngineError() const;
    void bindOnFile(int position, const QVariant &stored);

    Database &m_db;
    QString m_sql;
    QStringList m_names; // one per "?", lower case
    std::vector<bool> m_bound;
    int m_unbound = 0;

    // A file: the engine's own statement.
    sqlite3 *m_connection = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    bool m_rowsPending = false;

    // A server: the driver's query and the values it is given at each run.
    std::unique_ptr<QSqlQuery> m_query;
    std::vector<QVariant> m_values;
};

} // namespace platform
