/*
 * Writes computed salary rows into stsySalaryDetail using a delete and an insert prepared once in
 * the constructor, and binds by parameter places looked up once. write first refuses any
 * non-finite item value. It then deletes the employee's rows for the date and inserts the new row
 * with fTotal and fItem1..fItemN.
 */
#include "payroll/month/salary_detail_writer.h"

#include "platform/text/blank_trim.h"
#include "platform/db/database.h"

#include <cmath>
#include <cstdio>

namespace payroll {

namespace {

QString insertStatement(int itemCount)
{
    // For itemCount 2 the statement lists fTotal, fItem1 and fItem2 against :Total, :Item1 and
    // :Item2.
    QString columns = QStringLiteral("iEmplyID, sDate, iBatchNo, iSuitNo, fTotal");
    QString values = QStringLiteral(":Emply, :Date, :Batch, :Suit, :Total");
    for (int k = 1; k <= itemCount; ++k) {
        columns += QStringLiteral(", fItem") + QString::number(k);
        values += QStringLiteral(", :Item") + QString::number(k);
    }
    return QStringLiteral("INSERT INTO stsySalaryDetail (") + columns + QStringLiteral(") VALUES (") + values
           + QLatin1Char(')');
}

// The computed value as the user can read it: an extended-precision result
// beyond the double range still has digits.
QString valueText(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    char buffer[64];
    // %.15LG gives up to 15 significant digits and switches to exponent form when needed, so 1e20
    // prints as 1E+20.
    std::snprintf(buffer, sizeof buffer, "%.15LG", value);
    return QString::fromLatin1(buffer);
}

} // namespace

SalaryDetailWriter::SalaryDetailWriter(platform::Database &db, int itemCount)
    : m_db(db),
      m_itemCount(itemCount),
      m_delete(db, QStringLiteral("DELETE FROM stsySalaryDetail WHERE iEmplyID=:Emply AND sDate=:Date")),
      m_insert(db, insertStatement(itemCount))
{
    for (int k = 1; k <= itemCount; ++k)
        m_itemPositions.push_back(m_insert.position(QStringLiteral("Item") + QString::number(k)));
    m_deleteEmply = m_delete.position(QStringLiteral("Emply"));
    m_deleteDate = m_delete.position(QStringLiteral("Date"));
    m_insertEmply = m_insert.position(QStringLiteral("Emply"));
    m_insertDate = m_insert.position(QStringLiteral("Date"));
    m_insertBatch = m_insert.position(QStringLiteral("Batch"));
    m_insertSuit = m_insert.position(QStringLiteral("Suit"));
    m_insertTotal = m_insert.position(QStringLiteral("Total"));
}

void SalaryDetailWriter::write(int batchNo, int emplyId, int suitNo, const QString &salaryDate,
                               const TSuitArray &items)
{
    // Checked before the delete, so a refused row leaves the old detail row in place.
    refuseValuesOutOfRange(m_db, emplyId, items, m_itemCount);
    // The delete ignores set and batch, so a row of the same employee and date under another set
    // is replaced too.
    m_delete.bindIntegerAt(m_deleteEmply, emplyId).bindAt(m_deleteDate, salaryDate).execute();

    m_insert.bindIntegerAt(m_insertEmply, emplyId)
        .bindAt(m_insertDate, salaryDate)
        .bindIntegerAt(m_insertBatch, batchNo)
        .bindIntegerAt(m_insertSuit, suitNo)
        .bindFloatAt(m_insertTotal, m_itemCount > 0 ? double(items[m_itemCount].Value) : 0.0);
    for (int k = 1; k <= m_itemCount; ++k)
        m_insert.bindFloatAt(m_itemPositions[size_t(k - 1)], double(items[k].Value));
    m_insert.execute();
}

void refuseValuesOutOfRange(platform::Database &db, int emplyId, const TSuitArray &items, int itemCount)
{
    for (int k = 1; k <= itemCount; ++k) {
        // Only the first non-finite item is reported, because the loop ends by throwing.
        if (std::isfinite(double(items[k].Value)))
            continue;
        // A blank item name falls back to its ordinal, so item 7 is named 第7项.
        const QString itemName = platform::trimBlanks(items[k].Name).isEmpty() ? QStringLiteral("第") + QString::number(k)
                                                                             + QStringLiteral("项")
                                                                       : platform::trimBlanks(items[k].Name);
        const QVariant employee = db.scalar(
            QStringLiteral("SELECT sEmplyNo || ' ' || sName FROM sthrEmployee WHERE iEmplyID=:Emply"),
            {{QStringLiteral("Emply"), emplyId}});
        // An employee missing from sthrEmployee is named by its id instead.
        const QString who = employee.isNull() ? QString::number(emplyId) : platform::trimBlanks(employee.toString());
        throw platform::DbError(QStringLiteral("数值超出范围：") + itemName + QStringLiteral("（员工：") + who
                                + QStringLiteral("，数值：") + valueText(items[k].Value) + QStringLiteral("）"));
    }
}

int integerKey(const QString &text, const QString &what)
{
    bool ok = false;
    // Blanks around the number are trimmed first: " 12 " gives 12, while "12a" throws.
    const int key = platform::trimBlanks(text).toInt(&ok);
    if (!ok)
        throw platform::DbError(what + QStringLiteral("编号不是整数：") + text);
    return key;
}

} // namespace payroll
