/*
 * Prepares one UPDATE of chosen salary item columns for one set, batch and month, then writes it
 * per employee. The constructor maps each given position to the statement's parameter place. write
 * binds the values in the order the positions were given, skipping duplicates, and returns the
 * result of execute.
 */
#include "payroll/month/salary_items_writer.h"

#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"

#include <QSet>
#include <stdexcept>

namespace payroll {

SalaryItemsWriter::SalaryItemsWriter(platform::Database &db, const SalaryMonth &month, const QList<int> &positions)
{
    // An empty list would build an UPDATE with no SET clause, so it is refused.
    if (positions.isEmpty())
        throw std::out_of_range("no salary item column to write");
    // Each column once, taking the value of its last occurrence.
    QSet<int> seen;
    QList<int> columns;        // positions in the statement's order
    QList<qsizetype> givenAt;  // where each of them was given
    // Walking backwards, the first sighting of a column is its last occurrence. For example,
    // positions 3,5,3 give columns 5,3 with given indexes 1,2, so index 0 is ignored.
    for (qsizetype i = positions.size() - 1; i >= 0; --i) {
        if (itemColumnName(positions[i]).isEmpty())
            throw std::out_of_range("salary item column out of range");
        if (seen.contains(positions[i]))
            continue;
        seen.insert(positions[i]);
        columns.prepend(positions[i]);
        givenAt.prepend(i);
    }
    QString sets;
    for (int k : columns) {
        if (!sets.isEmpty())
            sets += QStringLiteral(", ");
        sets += itemColumnName(k) + QStringLiteral("=:V") + QString::number(k);
    }
    m_statement = std::make_unique<platform::PreparedStatement>(
        db, QStringLiteral("UPDATE stsySalaryDetail SET ") + sets
                + QStringLiteral(" WHERE iBatchNo=:BatchNo AND sDate=:Date AND iSuitNo=:SuitNo AND iEmplyID=:EmplyID"));
    m_statement->bind(QStringLiteral("BatchNo"), month.BatchNo)
        .bind(QStringLiteral("Date"), month.Date)
        .bind(QStringLiteral("SuitNo"), month.SuitNo);
    m_employeePlace = m_statement->position(QStringLiteral("EmplyID"));
    // Places stay -1 for the dropped duplicates, and write skips them.
    m_valuePlaces = QList<int>(positions.size(), -1);
    for (qsizetype j = 0; j < columns.size(); ++j)
        m_valuePlaces[givenAt[j]] = m_statement->position(QStringLiteral("V") + QString::number(columns[j]));
}

SalaryItemsWriter::~SalaryItemsWriter() = default;

int SalaryItemsWriter::write(int employeeId, const QList<double> &values)
{
    // Values must match positions one for one, duplicates included.
    if (values.size() != m_valuePlaces.size())
        throw std::invalid_argument("one value per salary item column");
    for (qsizetype i = 0; i < values.size(); ++i)
        if (m_valuePlaces[i] >= 0)
            m_statement->bindFloatAt(m_valuePlaces[i], values[i]);
    m_statement->bindIntegerAt(m_employeePlace, employeeId);
    return m_statement->execute();
}

} // namespace payroll
