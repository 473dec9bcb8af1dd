/*
 * Checks that the rows of a print or export fit what its titles name. subjectNamed gathers three
 * things from the titles picked out by titlesOf: the departments in the office's name-to-code map,
 * a status class written with 人员, and a period that periodNamedIn builds from dates matched by
 * dateWritten. rowsOutsideTheirTitle then splits each row into cells and reports, one line each, a
 * row whose departments, status or dates fall outside that subject. OfficeDepartments must be read
 * from the database first, because both the title's departments and a row's department cells are
 * recognised only by the names it holds.
 */
#include "support/rows_under_title.h"

#include "support/data_module_fixture.h"

#include "platform/db/database.h"

#include <QRegularExpression>
#include <algorithm>

namespace testing_support {

namespace {

// The four status classes. statusOfCell also accepts each one with 人员 appended, and subjectNamed
// looks for each one with 人员 inside a title.
const QStringList &statusClasses()
{
    static const QStringList classes = {QStringLiteral("在职"), QStringLiteral("离职"), QStringLiteral("试用"),
                                        QStringLiteral("退休")};
    return classes;
}

// A date, a month or a day written as the program writes them: 2026-01-15,
// 2026年1月15日, 20260115, 2026-01, 2026年1月, of the years 1900 to 2099. A
// year alone is no date, nor is a number with a decimal point.
const QRegularExpression &dateWritten()
{
    // Group 1 is the year. Groups 2 and 3 hold month and day of the separated forms, and groups 4
    // and 5 those of the eight-digit form. The lookarounds keep a match from starting or ending
    // beside a digit or a decimal point.
    static const QRegularExpression date(
        QStringLiteral("(?<![\\d.])((?:19|20)\\d{2})(?:[-年](\\d{1,2})(?:[-月](\\d{1,2})日?|月)?|(\\d{2})(\\d{2}))(?![\\d.])"));
    return date;
}

// The days a match of dateWritten() spans; none for a year alone or no
// real day.
std::optional<NamedPeriod> daysOf(const QRegularExpressionMatch &match)
{
    // The eight-digit form fills groups 4 and 5 and leaves 2 and 3 empty, so its month and day are
    // taken from there instead.
    const int year = match.captured(1).toInt();
    const bool eightDigits = !match.captured(4).isEmpty();
    const QString month = eightDigits ? match.captured(4) : match.captured(2);
    const QString day = eightDigits ? match.captured(5) : match.captured(3);
    // A year alone has no month, so it has no span.
    if (month.isEmpty())
        return std::nullopt;
    // A month alone starts on its first day. QDate is invalid for a month such as 13 or a day such
    // as February 30, and such a match is dropped next.
    const QDate first(year, month.toInt(), day.isEmpty() ? 1 : day.toInt());
    if (!first.isValid())
        return std::nullopt;
    // A month spans to the day before the next month's first: 2026年2月 gives 2026-02-01 to
    // 2026-02-28. A day spans only itself.
    return NamedPeriod{first, day.isEmpty() ? first.addMonths(1).addDays(-1) : first};
}

QStringList cellsOf(const QString &row)
{
    // Bars and whitespace both separate cells, and a run of them counts as one separator; a cell
    // holding a space is therefore split in two.
    static const QRegularExpression between(QStringLiteral("[|\\s]+"));
    return row.split(between, Qt::SkipEmptyParts);
}

// Returns the bare class for a cell such as 在职 or 在职人员, and empty for any other text.
QString statusOfCell(const QString &cell)
{
    for (const QString &status : statusClasses())
        if (cell == status || cell == status + QStringLiteral("人员"))
            return status;
    return {};
}

} // namespace

// Each row text is read as name|code, where the code is everything after the first bar. A row with
// an empty name is skipped, and a later duplicate name overwrites the earlier code.
OfficeDepartments OfficeDepartments::read(platform::Database &db)
{
    OfficeDepartments office;
    for (const QString &row : rowTexts(db, QStringLiteral("SELECT sDept, sDeptNo FROM sthrDept")))
        if (const QString name = row.section(u'|', 0, 0); !name.isEmpty())
            office.codeOf.insert(name, row.section(u'|', 1));
    return office;
}

bool OfficeDepartments::within(const QString &name, const QString &named) const
{
    // A department lies within another when its code begins with the other's code: code 0102 lies
    // within 01 and within itself. Both names must be known; an unknown name lies within nothing.
    return codeOf.contains(name) && codeOf.contains(named) && codeOf[name].startsWith(codeOf[named]);
}

// Walks the dates in order. Two dates separated only by a joining sign and spaces make a period
// from the first's first day to the second's last day, returned at once: 2026-01 至 2026-03 gives
// 2026-01-01 to 2026-03-31. Otherwise the text names a period only if it holds exactly one date
// and that date is a month.
std::optional<NamedPeriod> periodNamedIn(const QString &text)
{
    static const QRegularExpression joined(QStringLiteral("^\\s*(至|到|－|-|~|～|—)\\s*$"));
    std::optional<NamedPeriod> month;
    int dates = 0;
    std::optional<NamedPeriod> previous;
    qsizetype previousEnd = 0;
    for (auto it = dateWritten().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const std::optional<NamedPeriod> days = daysOf(match);
        if (!days)
            continue;
        // Only the text between the previous date's end and this date's start is tested, so
        // 2026-01 和 2026-03 is not joined and counts as two dates.
        if (previous && joined.match(text.mid(previousEnd, match.capturedStart() - previousEnd)).hasMatch())
            return NamedPeriod{previous->first, days->last};
        ++dates;
        // A day's span has equal ends, so only a month's span is kept as the candidate period.
        if (days->first != days->last)
            month = days;
        previous = days;
        previousEnd = match.capturedEnd();
    }
    // One month alone is the period of its rows; one day alone is the day
    // a print was made.
    return dates == 1 ? month : std::nullopt;
}

// Keeps each naming that begins with none of the prefixes for boxes, inputs, opened files and
// folders. The rest, in order, are the titles.
QStringList titlesOf(const CommandOutput &output)
{
    static const QStringList notTitles = {QStringLiteral("框:"), QStringLiteral("输入:"), QStringLiteral("打开文件:"),
                                          QStringLiteral("文件夹:")};
    QStringList titles;
    for (const QString &naming : output.naming)
        if (std::none_of(notTitles.cbegin(), notTitles.cend(),
                         [&naming](const QString &prefix) { return naming.startsWith(prefix); }))
            titles << naming;
    return titles;
}

// A department is named when its name occurs anywhere in a title, and each is named once. So a
// department whose name is part of another's is named too when the longer name appears.
NamedSubject subjectNamed(const CommandOutput &output, const OfficeDepartments &office)
{
    NamedSubject named;
    QStringList statuses;
    for (const QString &naming : titlesOf(output)) {
        for (auto it = office.codeOf.cbegin(); it != office.codeOf.cend(); ++it)
            if (naming.contains(it.key()) && !named.departments.contains(it.key()))
                named.departments << it.key();
        for (const QString &status : statusClasses())
            if (naming.contains(status + QStringLiteral("人员")) && !statuses.contains(status))
                statuses << status;
        // The first title that names a period supplies it; later titles are not searched for one.
        if (!named.period)
            named.period = periodNamedIn(naming);
    }
    // Two different statuses in the titles cancel each other out; only a single one is kept.
    if (statuses.size() == 1)
        named.status = statuses.first();
    return named;
}

// Each check applies only when both sides speak. Departments are compared only when both the title
// and the row name some. Status is compared only when both name one. Dates are checked only when
// the title names a period and the row shows a whole-cell date.
QStringList rowsOutsideTheirTitle(const QString &command, const CommandOutput &output, const OfficeDepartments &office)
{
    const NamedSubject named = subjectNamed(output, office);
    // The titles are joined and cut to 160 characters, and each row to 120, to keep each fault
    // line short.
    const QString title = output.naming.join(QStringLiteral(" / ")).left(160);
    QStringList faults;
    const auto outside = [&](const QString &row, const QString &what) {
        faults << QStringLiteral("「%1」标题「%2」下的行「%3」%4").arg(command, title, row.left(120), what);
    };
    for (const QString &row : output.rows) {
        QStringList departments;
        QString status;
        bool hasDates = false;
        bool dateWithin = false;
        for (const QString &cell : cellsOf(row)) {
            // A cell counts as a department only when it equals a known name exactly.
            if (office.codeOf.contains(cell))
                departments << cell;
            // The last status cell of a row wins.
            if (const QString s = statusOfCell(cell); !s.isEmpty())
                status = s;
            const QRegularExpressionMatch match = dateWritten().match(cell);
            // The whole cell must be the date, so a date inside longer text is not read. Without a
            // named period, dates are not looked at.
            if (match.hasMatch() && match.capturedLength() == cell.size() && named.period) {
                if (const std::optional<NamedPeriod> days = daysOf(match)) {
                    hasDates = true;
                    // The test is overlap, not containment. A month 2026-01 falls within a period
                    // 2026-01-15 to 2026-02-15: its first day 01-01 is on or before 02-15, and its
                    // last day 01-31 is on or after 01-15.
                    dateWithin = dateWithin || (days->first <= named.period->last && days->last >= named.period->first);
                }
            }
        }
        // Reported only when none of the row's departments lies within any named department; one
        // match suffices.
        if (!named.departments.isEmpty() && !departments.isEmpty()
            && std::none_of(departments.cbegin(), departments.cend(), [&](const QString &d) {
                   return std::any_of(named.departments.cbegin(), named.departments.cend(),
                                      [&](const QString &n) { return office.within(d, n); });
               }))
            outside(row, QStringLiteral("的部门不在标题所说的部门内"));
        if (!named.status.isEmpty() && !status.isEmpty() && status != named.status)
            outside(row, QStringLiteral("是%1人员，标题却说%2人员").arg(status, named.status));
        // A row is outside only if it shows dates and none of them overlaps the period.
        if (hasDates && !dateWithin)
            outside(row, QStringLiteral("的日期不在标题所说的期间内"));
    }
    return faults;
}

} // namespace testing_support
