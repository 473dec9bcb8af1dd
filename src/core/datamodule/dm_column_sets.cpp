/*
 * Fills tree widgets from the stored column layouts. LoadColumnSetList shows each layout's number
 * and name. LoadColumnSet shows one layout's columns as checked rows with their position, title,
 * width and field, keeping each column's id in the UserRole data. Both clear the widget before
 * filling it.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/layouts/column_layout_store.h"

#include <QTreeWidget>

namespace {

constexpr int DefaultLayoutImage = 50;
constexpr int NarrowestShownWidth = 26;
constexpr int NarrowWidthShownAs = 68;
// Status value for which columnTitle retitles the date columns.
constexpr int ProbationStatus = 4;

// For the probation status, the sInTime and sOutTime columns get their own titles. Every other
// column and status keeps its stored title.
QString columnTitle(const column_layouts::LayoutColumn &c, int status)
{
    if (status == ProbationStatus) {
        if (c.field == QLatin1String("sInTime"))
            return QStringLiteral("试用开始日期");
        if (c.field == QLatin1String("sOutTime"))
            return QStringLiteral("试用到期日期");
    }
    return c.title;
}

} // namespace

void TDMhrms::LoadColumnSet(QTreeWidget *list, int listKind, int layout, int status)
{
    Q_UNUSED(listKind); // the layouts are the only kind of column set
    const std::vector<column_layouts::LayoutColumn> columns = column_layouts::readLayoutColumns(*this, layout);
    list->clear();
    for (const column_layouts::LayoutColumn &c : columns) {
        auto *item = new QTreeWidgetItem(list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        item->setData(0, Qt::UserRole, c.id);
        item->setText(ColumnSetOrder, QString::number(c.position));
        item->setText(ColumnSetTitle, columnTitle(c, status));
        // Widths under 26 are shown as 68. For example, a width of 0 shows 68, while 26 shows 26.
        item->setText(ColumnSetWidth, QString::number(c.width >= NarrowestShownWidth ? c.width : NarrowWidthShownAs));
        item->setText(ColumnSetField, c.field);
    }
}

void TDMhrms::LoadColumnSetList(QTreeWidget *list)
{
    const std::vector<column_layouts::Layout> layouts = column_layouts::readLayouts(*this);
    list->clear();
    for (const column_layouts::Layout &l : layouts) {
        auto *item = new QTreeWidgetItem(list);
        item->setText(0, QString::number(l.number));
        // The default layout is shown with its fixed name and image 50 instead of its stored name.
        if (l.number == column_layouts::DefaultLayout) {
            item->setText(1, column_layouts::DefaultLayoutName);
            setListImage(item, 0, DefaultLayoutImage);
        } else {
            item->setText(1, l.name);
        }
    }
}
