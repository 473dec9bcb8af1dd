/*
 * Builds the hrResOut register's statements and writes the editor's current row, with no window
 * involved. The register fills its search box from searchConditions, and loadResOutList accepts
 * only a column found in that same list. loadResOutList replaces the record set's statement
 * through openInstead: by department subtree, for everyone, or by a begins-with search, all with
 * the same ordering. deleteIssue and saveResOut each do their work inside a transaction. The
 * delete checks the listed row's version first; the save fills in the quantity, id and dates
 * before posting.
 */
#include "hr_records/resout/article_issue_store.h"

#include "core/dept_subtree.h"
#include "hr_records/employee_on_file.h"
#include "platform/db/query.h"
#include "platform/text/search_title.h"

namespace article_issue {

namespace {

const QString OutColumn = QStringLiteral("tmOutTime");
const QString BackColumn = QStringLiteral("tmBackTime");
const QString CountColumn = QStringLiteral("iOutCount");

// The CASE gives undated rows 1, so they sort after dated ones. Dated rows come newest first, and
// equal dates fall back to descending id so the order is stable. For example, dates 5th, null and
// 7th list as 7th, 5th, null.
const QString OrderBy = QStringLiteral(" ORDER BY CASE WHEN tmOutTime IS NULL THEN 1 ELSE 0 END, "
                                       "tmOutTime DESC, iResOutID DESC");

// Every failure of saveResOut except a changed row becomes this error notice, with the failing
// part appended after the fixed prefix.
platform::Notice saveFailed(const QString &what)
{
    return platform::Notice{QStringLiteral("错误"), QStringLiteral("保存失败:") + what, platform::NoticeKind::Error,
                            false};
}

// Among the search columns only iOutCount is numeric; the comparison ignores case.
bool isNumberColumn(const QString &column) { return column.compare(CountColumn, Qt::CaseInsensitive) == 0; }

} // namespace

const QList<SearchCondition> &searchConditions()
{
    static const QList<SearchCondition> conditions = {
        {QStringLiteral("员工姓名"), QStringLiteral("sEmplyName")},
        {QStringLiteral("物品编号"), QStringLiteral("sResNo")},
        {QStringLiteral("物品名称"), QStringLiteral("sResName")},
        {QStringLiteral("领用数量"), QStringLiteral("iOutCount")},
        {QStringLiteral("经手人"), QStringLiteral("sHandleMan")},
        {QStringLiteral("物品状态"), QStringLiteral("sResState")},
        {QStringLiteral("备注"), QStringLiteral("sMemo")},
    };
    return conditions;
}

// WHERE 1=2 never matches, so opening this statement gives hrResOut's columns and no rows.
QString emptySql() { return QStringLiteral("select  *  from hrResOut where 1=2 order by iEmplyID"); }

void loadResOutList(platform::RecordSet &set, const QString &textOrCode, ListMode mode, const QString &searchColumn)
{
    // The statement and its bindings are set inside the callback that openInstead runs.
    set.openInstead([&] {
        switch (mode) {
        case ListMode::Department:
            set.setSql(QStringLiteral("SELECT * FROM hrResOut WHERE (")
                       + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("Dept")) + u')' + OrderBy);
            // The parameter name Dept must match the name given to deptSubtreeCondition on the
            // line above, or the subtree condition stays unbound.
            bindDeptSubtree(set, QStringLiteral("Dept"), textOrCode);
            break;
        case ListMode::Everyone:
            set.setSql(QStringLiteral("SELECT * FROM hrResOut") + OrderBy);
            break;
        case ListMode::Search: {
            // Only a column of the fixed list is ever named in the statement.
            QString column;
            // The match ignores case but copies c.column, so the statement always carries the
            // list's own spelling and never the caller's text; "sresname" becomes "sResName".
            for (const SearchCondition &c : searchConditions())
                if (c.column.compare(searchColumn, Qt::CaseInsensitive) == 0)
                    column = c.column;
            // A column not in the list throws before any statement is set.
            if (column.isEmpty())
                throw platform::DbError(QStringLiteral("Unknown search column: ") + searchColumn);
            // The count is cast to text so that LIKE can match its digits; searching "1" finds
            // counts 1, 10 and 12.
            const QString searched = isNumberColumn(column) ? QStringLiteral("CAST(") + column + QStringLiteral(" AS TEXT)")
                                                            : column;
            set.setSql(QStringLiteral("SELECT * FROM hrResOut WHERE (")
                       + platform::likeCondition(searched, QStringLiteral("Text")) + u')' + OrderBy);
            // The typed text goes in as a bound parameter, never spliced into the SQL.
            set.bind(QStringLiteral("Text"), platform::likePattern(textOrCode, platform::SearchMatch::BeginsWith));
            break;
        }
        }
    });
}

void deleteIssue(platform::Database &db, const platform::RowVersion &listed)
{
    // The commit is the last step, so an exception from the version check or the delete skips it.
    platform::Transaction transaction(db);
    listed.check(db);
    db.execute(QStringLiteral("delete from hrResOut where iResOutID=:Id"),
               {{QStringLiteral("Id"), listed.key(QStringLiteral("iResOutID"))}});
    transaction.commit();
}

platform::Done saveResOut(platform::Database &db, platform::RecordSet &set, const insurance::DayPicker &out,
                          const insurance::DayPicker &back, bool pickerChanged, const std::function<int()> &nextId)
{
    try {
        // Both differences are taken before edit() changes anything, against the stored column
        // values.
        const bool outDiffers = insurance::pickerDiffers(out, set.value(OutColumn));
        const bool backDiffers = insurance::pickerDiffers(back, set.value(BackColumn));
        // Nothing pending returns success without opening a transaction or touching the row.
        if (!set.isEditing() && !pickerChanged && !outDiffers && !backDiffers)
            return platform::Done::done();
        platform::Transaction transaction(db);
        set.edit();
        // The quantity box can leave text in the column. Only a string is parsed into a whole
        // number; a value that is already numeric is kept as is.
        const QVariant typed = set.value(CountColumn);
        if (typed.typeId() == QMetaType::QString) {
            const insurance::BoxNumber number =
                insurance::readBoxNumber(QStringLiteral("领用数量"), typed.toString(), true);
            if (!number.failure.isEmpty())
                return saveFailed(number.failure);
            set.setValue(CountColumn, number.value);
        }
        // Only a new row draws an id, so the counter is not advanced for edits.
        if (set.state() == platform::RecordSet::State::Insert) {
            const int id = nextId();
            if (id < 0)
                return saveFailed(QStringLiteral("编号计数器") + QString::number(CounterId) + QStringLiteral("不存在"));
            set.setValue(QStringLiteral("iResOutID"), id);
        }
        if (outDiffers)
            set.setValue(OutColumn, out.checked ? QVariant(insurance::wholeDayText(out.date)) : QVariant());
        if (backDiffers)
            set.setValue(BackColumn, back.checked ? QVariant(insurance::wholeDayText(back.date)) : QVariant());
        // The chosen recipient is checked inside the transaction, before the post.
        hr_records::checkChosenEmployee(db, set, QStringLiteral("iEmplyID"));
        if (!set.post())
            throw platform::DbError(QStringLiteral("记录没有保存。"));
        transaction.commit();
        return platform::Done::done();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &e) {
        return saveFailed(e.engineText());
    }
}

} // namespace article_issue
