// Employee lists, click-to-sort, check marks and info tips of list views.
#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"

#include "core/dept_subtree.h"
#include "platform/ui/dialogs.h"
#include "platform/text/gbk.h"

#include <QEvent>
#include <QHelpEvent>
#include <QHeaderView>
#include <QToolTip>
#include <QTreeWidget>
#include <algorithm>

namespace {

// Image indexes for column 0, passed to setListImage.
constexpr int kImageMan = 2;
constexpr int kImageWoman = 3;
constexpr int kImageNoDepartment = 46;

// Status 1 has no condition here, because ListEmployeesByStatus then runs the caller's statement
// as it is; status 5 takes every flag except 1.
QString statusCondition(int status)
{
    switch (status) {
    case 0: return QStringLiteral("iflag=0");
    case 2: return QStringLiteral("iflag=2");
    case 3: return QStringLiteral("iflag=3");
    case 4: return QStringLiteral("iflag=4 ");
    case 5: return QStringLiteral("iflag<>1 ");
    default: return {};
    }
}

// Shows the row's info tip while the mouse rests on a row of the list.
class InfoTipFilter final : public QObject {
public:
    // The list owns the filter, so it goes away with the list. m_dm is used on each tooltip event,
    // so the data module must live as long as the list.
    InfoTipFilter(TDMhrms *dm, QTreeWidget *list) : QObject(list), m_dm(dm), m_list(list) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Tooltip events are always consumed, whether shown or hidden, so the viewport's own
        // tooltip handling never runs for them.
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *help = static_cast<QHelpEvent *>(event);
        const QTreeWidgetItem *item = m_list->itemAt(help->pos());
        if (!item) {
            QToolTip::hideText();
            return true;
        }
        QString tip;
        m_dm->ListInfoTip(m_list, item, tip);
        // ListInfoTip separates lines with carriage returns. They become newlines for QToolTip on
        // a copy, leaving tip as it was built.
        QToolTip::showText(help->globalPos(), QString(tip).replace(u'\r', u'\n'), m_list->viewport());
        return true;
    }

private:
    TDMhrms *m_dm;
    QTreeWidget *m_list;
};

} // namespace

// Wraps the text as a statement, runs the statement overload, and hands back the trimmed statement
// text it used.
void TDMhrms::ListEmployeesByStatus(QTreeWidget *list, const QString &deptOrSql, int status, QString &sql)
{
    platform::SqlStatement run;
    ListEmployeesByStatus(list, platform::SqlStatement(deptOrSql), status, run);
    sql = run.text();
}

// For status 1, deptOrSql is the whole statement. For other statuses it is a department number,
// whose subtree by sDeptNo is joined to the status condition, ordered by iEmplyId. sql holds the
// statement tried even when opening fails, and in that case the list is left untouched.
void TDMhrms::ListEmployeesByStatus(QTreeWidget *list, const platform::SqlStatement &deptOrSql, int status,
                                    platform::SqlStatement &sql)
{
    sql = {};
    ADOQueryHrm1.close();
    platform::SqlStatement statement;
    if (status == 1) {
        statement = deptOrSql;
    } else {
        statement = platform::SqlStatement(
            QStringLiteral("SELECT * FROM sthrEmployee  WHERE (") + statusCondition(status) + QStringLiteral(" AND ")
            + deptSubtreeLiteralCondition(QStringLiteral("sDeptNo"), deptOrSql.text()) + QStringLiteral(") ORDER BY iEmplyId"));
    }
    sql = statement.trimmed();
    statement.applyTo(ADOQueryHrm1);
    if (!ADOQueryHrm1.tryOpen()) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    // Updates stay off while clearing and filling, so the list repaints once after the last row.
    list->setUpdatesEnabled(false);
    list->clear();
    ADOQueryHrm1.forEachRow([&] {
        auto *item = new QTreeWidgetItem(list);
        item->setText(0, ADOQueryHrm1.asString(QStringLiteral("sName")));
        item->setData(0, Qt::UserRole, ADOQueryHrm1.asInt(QStringLiteral("iEmplyID")));
        item->setText(1, ADOQueryHrm1.asString(QStringLiteral("sEmplyNo")));
        item->setText(2, ADOQueryHrm1.asString(QStringLiteral("sDept")));
        item->setText(3, ADOQueryHrm1.asString(QStringLiteral("sTitle")));
        // The woman image replaces the man image, and the trimmed department 未分部门 replaces either.
        int image = kImageMan;
        if (ADOQueryHrm1.asString(QStringLiteral("sSex")) == QStringLiteral("女"))
            image = kImageWoman;
        if (ADOQueryHrm1.asString(QStringLiteral("sDept")).trimmed() == QStringLiteral("未分部门"))
            image = kImageNoDepartment;
        setListImage(item, 0, image);
        setListImage(item, 1, employeeStatusImage(ADOQueryHrm1.asInt(QStringLiteral("iflag"))));
    });
    list->setUpdatesEnabled(true);
    ADOQueryHrm1.close();
}

// Every click flips the direction, even on a new column. The top-level items are taken out,
// stable-sorted with ListCompare so equal texts keep their order, and put back. The current item
// and selection are remembered before and restored after, because the items leave the tree in
// between. All header icons are then cleared.
void TDMhrms::ListColumnClick(int &sortColumn, bool &ascending, QTreeWidget *list, int clickedColumn)
{
    ascending = !ascending;
    sortColumn = clickedColumn;

    const QTreeWidgetItem *current = list->currentItem();
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    QList<QTreeWidgetItem *> items = list->invisibleRootItem()->takeChildren();
    const int column = sortColumn;
    const bool up = ascending;
    std::stable_sort(items.begin(), items.end(), [column, up](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
        return ListCompare(column, up, a, b) < 0;
    });
    list->invisibleRootItem()->addChildren(items);
    // NoUpdate sets the current item without disturbing the selection restored below.
    if (current)
        list->setCurrentItem(const_cast<QTreeWidgetItem *>(current), 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem *item : selected)
        item->setSelected(true);

    QTreeWidgetItem *header = list->headerItem();
    for (int c = 0; c < list->columnCount(); ++c)
        header->setIcon(c, QIcon());
}

// A negative result means item1 sorts first. Descending swaps the operands rather than negating
// the result, and letter case is ignored.
int TDMhrms::ListCompare(int sortColumn, bool ascending, const QTreeWidgetItem *item1,
                         const QTreeWidgetItem *item2)
{
    // Column 0 is the caption, column n sub-item n-1: in the list's columns
    // both are the column of that number.
    const QString a = item1->text(sortColumn);
    const QString b = item2->text(sortColumn);
    return ascending ? platform::gbkCompare(a, b, Qt::CaseInsensitive)
                     : platform::gbkCompare(b, a, Qt::CaseInsensitive);
}

// Counts only top-level items whose column-0 check is Checked; partly checked items do not count.
int TDMhrms::CheckedCount(const QTreeWidget *list)
{
    int count = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            ++count;
    return count;
}

// Only mode 0 acts; any other mode leaves the checks as they are.
void TDMhrms::CheckAllItems(QTreeWidget *list, int mode)
{
    if (mode != 0)
        return;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        list->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

// Mode 0 only: Checked becomes Unchecked, while Unchecked and PartiallyChecked both become
// Checked.
void TDMhrms::InvertChecks(QTreeWidget *list, int mode)
{
    if (mode != 0)
        return;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// Each column reads as 【header】：text. The first three columns at most share one line, separated by
// three spaces, and each further column gets its own line. Lines end with \r and the last one is
// chopped. For example, five columns give columns 0 to 2, then 3, then 4; two columns give a
// single line.
QString TDMhrms::ListInfoTipText(const QTreeWidget *list, const QTreeWidgetItem *item)
{
    const QTreeWidgetItem *header = list->headerItem();
    const int columns = list->columnCount();
    auto part = [&](int column) -> QString {
        return QStringLiteral("【") + header->text(column) + QStringLiteral("】：") + item->text(column);
    };
    QString tip;
    for (int c = 0; c < std::min(columns, 3); ++c) {
        if (c > 0)
            tip += QStringLiteral("   ");
        tip += part(c);
    }
    tip += u'\r';
    for (int c = 3; c < columns; ++c)
        tip += part(c) + u'\r';
    tip.chop(1);
    return tip;
}

void TDMhrms::ListInfoTip(QTreeWidget *list, const QTreeWidgetItem *item, QString &tip)
{
    // Sets the list's own font to 9 points every time a tip is asked for; the tip text does not
    // depend on it.
    QFont font = list->font();
    font.setPointSize(9);
    list->setFont(font);
    tip = ListInfoTipText(list, item);
}

void TDMhrms::InstallListInfoTip(QTreeWidget *list)
{
    // Watches the viewport, where the tooltip events for the rows arrive.
    list->viewport()->installEventFilter(new InfoTipFilter(this, list));
}
