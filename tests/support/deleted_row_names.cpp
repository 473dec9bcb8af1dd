/*
 * Decides whether a text, such as a question or a shown row, names a deleted database row. textsOf
 * turns a row into groups of forms, one per column or column pair: the row's own text, every
 * written form of a date, and the identifying names of rows it refers to in other tables.
 * namedWhere collects the columns whose forms the text holds, and keeps them only if they set the
 * row apart from every row that stays. unnamed, shownIn and namesAny apply this to questions, list
 * rows and vanished rows.
 */
#include "support/deleted_row_names.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace testing_support {

namespace {

// A date or month as the windows write it: 2026-01-15, 2026年1月15日,
// 2026年01月15日, 2026/1/15, 2026.01.15; a month without its day likewise.
QStringList dateForms(const QString &text)
{
    // Year, month and an optional day, separated by -, / or .; a following space or T with
    // anything after it (a time) is allowed, so "2026-1-5 08:00" gives 2026, 1 and 5.
    static const QRegularExpression date(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})(?:[-/.](\\d{1,2}))?(?:[ T].*)?$"));
    const QRegularExpressionMatch m = date.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const bool hasDay = !m.captured(3).isEmpty();
    const int day = m.captured(3).toInt();
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QStringList forms;
    if (!hasDay) {
        // A month alone gives five forms; for 2026-1 these are 2026-01, 2026年1月, 2026年01月, 2026/1
        // and 2026.01.
        forms << QStringLiteral("%1-%2").arg(year).arg(two(month)) << QStringLiteral("%1年%2月").arg(year).arg(month)
              << QStringLiteral("%1年%2月").arg(year).arg(two(month)) << QStringLiteral("%1/%2").arg(year).arg(month)
              << QStringLiteral("%1.%2").arg(year).arg(two(month));
        return forms;
    }
    // Each separator with and without zero padding, so 2026-1-5 gives both 2026-01-05 and
    // 2026-1-5, and the same with / and . as separators.
    for (const QString &sep : {QStringLiteral("-"), QStringLiteral("/"), QStringLiteral(".")}) {
        forms << QString::number(year) + sep + two(month) + sep + two(day);
        forms << QString::number(year) + sep + QString::number(month) + sep + QString::number(day);
    }
    forms << QStringLiteral("%1年%2月%3日").arg(year).arg(month).arg(day)
          << QStringLiteral("%1年%2月%3日").arg(year).arg(two(month), two(day));
    // As the computer's language writes a date, with its time where it has one.
    const QDate calendarDay(year, month, day);
    // The default locale, so these forms depend on the language the tests run under.
    const QLocale locale;
    for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat})
        forms << locale.toString(calendarDay, format);
    // Time forms are added only when the text is exactly of the form yyyy-MM-dd HH:mm:ss.
    const QDateTime moment = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (moment.isValid())
        for (const QLocale::FormatType format : {QLocale::ShortFormat, QLocale::LongFormat})
            forms << locale.toString(moment, format);
    return forms;
}

// A text that tells one row from another: not a single character, not a
// small number (a flag, a count), not a stored formula.
bool identifies(const QString &text)
{
    // Up to two digits with an optional sign and decimals, so "7", "-12" and "3.5" are rejected
    // while "123" is kept.
    static const QRegularExpression smallNumber(QStringLiteral("^-?\\d{1,2}(\\.\\d*)?$"));
    const QString t = text.trimmed();
    return t.size() >= 2 && !smallNumber.match(t).hasMatch() && !t.startsWith(u':');
}

bool holdsOne(const QString &question, const QStringList &texts)
{
    // Case-insensitive substring test; any one form is enough.
    for (const QString &text : texts)
        if (question.contains(text, Qt::CaseInsensitive))
            return true;
    return false;
}

// Who did or recorded the work, and when: the same for many rows, naming none.
const QStringList BookkeepingColumns = {QStringLiteral("soperator"), QStringLiteral("soperatetime"),
                                        QStringLiteral("doperatedt"), QStringLiteral("spayer"),
                                        QStringLiteral("shandleman")};

// A column that refers to a row of another table, which the windows name.
struct Reference {
    QString column;
    QString table;
    QString key;
    QStringList names;
};
const QList<Reference> &references()
{
    // Column in the referring row, table referred to, key column there, and the columns whose
    // values name the referred row.
    static const QList<Reference> refs = {
        {QStringLiteral("iemplyid"), QStringLiteral("sthrEmployee"), QStringLiteral("iEmplyID"),
         {QStringLiteral("sName"), QStringLiteral("sEmplyNo")}},
        {QStringLiteral("ures"), QStringLiteral("tModule"), QStringLiteral("fID"), {QStringLiteral("fName")}},
        {QStringLiteral("isuitno"), QStringLiteral("stsysuit"), QStringLiteral("iSuitNo"), {QStringLiteral("sSuitName")}},
        {QStringLiteral("itrainid"), QStringLiteral("sthrTrains"), QStringLiteral("iTrainID"),
         {QStringLiteral("sTrainTitle")}},
        {QStringLiteral("sdeptno"), QStringLiteral("sthrDept"), QStringLiteral("sDeptNo"), {QStringLiteral("sDept")}},
    };
    return refs;
}

const QString EmployeeColumn = QStringLiteral("iemplyid");

// A department's code and name: one naming of a record's department, which
// a tree of departments shows whatever record went.
const QStringList DepartmentColumns = {QStringLiteral("sdept"), QStringLiteral("sdeptno")};

} // namespace

QList<DeletedRowNames::Text> DeletedRowNames::textsOf(const StoredRow &row) const
{
    QList<Text> texts;
    for (qsizetype i = 0; i < row.columns.size(); ++i) {
        const QString &column = row.columns[i];
        // Bookkeeping values are shared by many rows, so they would name rows that were not
        // deleted.
        if (BookkeepingColumns.contains(column))
            continue;
        const QVariant &v = row.values.value(i);
        // Null values and binary values never give a form.
        if (v.isNull() || v.typeId() == QMetaType::QByteArray)
            continue;
        const QString text = v.toString().trimmed();
        Text named{{column}, {}};
        for (const Reference &ref : references())
            if (ref.column == column && ref.table.compare(row.table, Qt::CaseInsensitive) != 0)
                for (const StoredRow &referred : m_stored.rowsWhere(ref.table, ref.key, v))
                    for (const QString &name : ref.names)
                        if (const QString shown = referred.value(name).toString().trimmed(); identifies(shown))
                            named.forms << shown;
        // A date's forms replace its plain text; a value that is not a string and not a date is
        // named only through a reference.
        if (const QStringList dates = dateForms(text); !dates.isEmpty())
            named.forms << dates;
        else if (v.typeId() == QMetaType::QString && identifies(text))
            named.forms << text;
        if (!named.forms.isEmpty())
            texts << named;
    }
    // A year and month kept in separate columns are named together as a month; iYear 2026 with
    // iMonth 3 gives 2026-03, 2026年3月 and the other month forms.
    const int year = row.value(QStringLiteral("iYear")).toInt();
    const int month = row.value(QStringLiteral("iMonth")).toInt();
    if (year > 0 && month > 0)
        texts << Text{{QStringLiteral("iyear"), QStringLiteral("imonth")},
                      dateForms(QStringLiteral("%1-%2").arg(year).arg(month))};
    return texts;
}

bool DeletedRowNames::names(const StoredRow &row, const QList<StoredRow> &staying, const QString &question) const
{
    return !namedBy(row, staying, question).isEmpty();
}

QStringList DeletedRowNames::namedBy(const StoredRow &row, const QList<StoredRow> &staying, const QString &text) const
{
    return namedWhere(row, staying, [&text](const QStringList &forms) { return holdsOne(text, forms); });
}

QStringList DeletedRowNames::namedByCells(const StoredRow &row, const QList<StoredRow> &staying,
                                          const QStringList &cells) const
{
    // A cell matches a form when it equals it, or contains it if the form has at least three
    // characters and is not a figure; a form of 120 matches only the cell 120, not 1200.
    static const QRegularExpression figure(QStringLiteral("^-?[\\d.,]+$"));
    return namedWhere(row, staying, [&cells](const QStringList &forms) {
        for (const QString &form : forms)
            for (const QString &cell : cells)
                if (cell.compare(form, Qt::CaseInsensitive) == 0
                    || (form.size() >= 3 && !figure.match(form).hasMatch() && cell.contains(form, Qt::CaseInsensitive)))
                    return true;
        return false;
    });
}

QStringList DeletedRowNames::namedWhere(const StoredRow &row, const QList<StoredRow> &staying,
                                        const std::function<bool(const QStringList &)> &holds) const
{
    QStringList named; // the columns the text names the row by
    bool employeeNamed = false;
    bool ofAnEmployee = false;
    for (const Text &form : textsOf(row)) {
        // The employee group is the one made from the employee column alone.
        const bool employee = form.columns == QStringList{EmployeeColumn};
        ofAnEmployee = ofAnEmployee || employee;
        if (holds(form.forms)) {
            named << form.columns;
            employeeNamed = employeeNamed || employee;
        }
    }
    // A row that belongs to an employee counts as named only when that employee is named, however
    // many of its other values the text holds.
    if (named.isEmpty() || (ofAnEmployee && !employeeNamed))
        return {};
    // What it is named by singles it out: no row that stays is named so too.
    for (const StoredRow &other : staying) {
        bool same = true;
        for (const QString &column : std::as_const(named))
            same = same && other.value(column).toString().trimmed() == row.value(column).toString().trimmed();
        if (same)
            return {};
    }
    return named;
}

QList<StoredRow> DeletedRowNames::staying(const QString &table, const QList<StoredRow> &deleted) const
{
    // Rows of the table in the snapshot, minus every row equal in all values to a deleted one, so
    // identical rows are all removed together.
    QList<StoredRow> rows = m_stored.rowsOf(table);
    rows.removeIf([&](const StoredRow &row) {
        for (const StoredRow &gone : deleted)
            if (gone.table == row.table && gone.values == row.values)
                return true;
        return false;
    });
    return rows;
}

QList<StoredRow> DeletedRowNames::shownIn(const QList<StoredRow> &deleted, const QString &shownRow) const
{
    QStringList cells = shownRow.split(u'|');
    for (QString &cell : cells)
        cell = cell.trimmed();
    QList<StoredRow> shown;
    QMap<QString, QList<StoredRow>> stayingOf;
    for (const StoredRow &row : deleted) {
        if (!stayingOf.contains(row.table))
            stayingOf.insert(row.table, staying(row.table, deleted));
        // A record shown by two of its values at least, one of them more
        // than the employee: a list of the employees still shows one whose
        // only record went, a department's row its name, and a row of
        // figures may share one figure with the record that went.
        QStringList named = namedByCells(row, stayingOf[row.table], cells);
        // A department's code and name count as one naming, so a row must show something besides
        // its department.
        for (QString &column : named)
            if (DepartmentColumns.contains(column))
                column = DepartmentColumns.constFirst();
        named.removeDuplicates();
        if (named.size() >= 2)
            shown << row;
    }
    return shown;
}

bool DeletedRowNames::namesAny(const QList<StoredRow> &deleted, const QString &shownRow) const
{
    QStringList cells = shownRow.split(u'|');
    for (QString &cell : cells)
        cell = cell.trimmed();
    for (const StoredRow &row : deleted)
        if (!namedByCells(row, {}, cells).isEmpty())
            return true;
    return false;
}

QList<StoredRow> DeletedRowNames::unnamed(const QList<StoredRow> &deleted, const QString &question) const
{
    // Grouped by table, so that each table's deleted rows are compared only with that table's
    // staying rows.
    QMap<QString, QList<StoredRow>> byTable;
    for (const StoredRow &row : deleted)
        byTable[row.table] << row;
    QList<StoredRow> out;
    for (auto it = byTable.cbegin(); it != byTable.cend(); ++it) {
        const QList<StoredRow> &rows = it.value();
        const QList<StoredRow> stay = staying(it.key(), rows);
        QList<StoredRow> left;
        for (const StoredRow &row : rows)
            if (!names(row, stay, question))
                left << row;
        if (left.isEmpty())
            continue;
        // A few named, then how many in all.
        const QRegularExpression total(QStringLiteral("共\\s*%1\\s*[名条个项人笔]").arg(rows.size()));
        if (left.size() < rows.size() && question.contains(total))
            continue;
        out << left;
    }
    return out;
}

} // namespace testing_support
