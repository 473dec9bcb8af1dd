#pragma once

#include "platform/db/database.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace platform {

// A statement prepared once and run many times with new values (the many
// rows of one batch write), or a read stepped through forward only without
// keeping its rows. Parameters are ":Name" as in Query, matched regardless of
// case; a parameter left unbound is an error.
class PreparedStatement {
public:
    // Throws DbError when the engine refuses the text.
    PreparedStatement(Database &db, const QString &sql);

    PreparedStatement &bind(const QString &name, const QVariant &value);
    // The place of a parameter that occurs once, for binding many rows
    // without looking the name up each time; -1 when there is none.
    int position(const QString &name) const;
    PreparedStatement &bindAt(int position, const QVariant &value);
    // Runs with the values bound so far; returns the rows affected.
    int execute();

    // Runs a statement with rows; next() moves to the first row, then on.
    void open();
    bool next();
    // Of the current row; NULL reads as 0.
    double asFloat(int column) const;
    qint64 asInt64(int column) const;

    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

private:
    void bindAll();

    Database &m_db;
    QString m_sql;
    QSqlQuery m_query;
    QStringList m_names;          // one per "?", lower case
    std::vector<QVariant> m_values; // one per "?"
    std::vector<bool> m_bound;
};

} // namespace platform
