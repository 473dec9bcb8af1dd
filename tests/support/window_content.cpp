/*
 * Turns what a window shows into text that tests compare: shownContent gives one entry per visible
 * control, and shownChoices gives each control's current selection or value. Parts of spin boxes
 * and combo boxes are folded into their owner through insideCompound. The remaining helpers name
 * controls, tell real windows from menus, tooltips and popups, close windows opened since a
 * snapshot, and list a view's rows as they are shown.
 */
#include "support/window_content.h"

#include "support/going_on.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <functional>

namespace testing_support {

namespace {

// Writes one line per row with its cells joined by '|', and children indented two more spaces,
// whether or not they are expanded. For example, row "A|1" with a child "B|2" gives "A|1" then "
// B|2".
void addRows(const QAbstractItemModel &model, const QModelIndex &parent, const QString &indent, QStringList &out)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(parent); ++column)
            cells << model.index(row, column, parent).data(Qt::DisplayRole).toString();
        out << indent + cells.join(QLatin1Char('|'));
        const QModelIndex first = model.index(row, 0, parent);
        if (model.hasChildren(first))
            addRows(model, first, indent + QLatin1String("  "), out);
    }
}

// A row named by its first cell and those of the rows above it.
QString rowPath(QModelIndex index)
{
    QStringList path;
    for (index = index.siblingAtColumn(0); index.isValid(); index = index.parent())
        path.prepend(index.data(Qt::DisplayRole).toString());
    return path.join(QLatin1Char('/'));
}

} // namespace

// Unnamed controls of one class share a name; placeOf tells them apart.
QString controlName(const QObject *control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

bool insideCompound(const QWidget *control, const QWidget *window)
{
    // The walk stops at the window, so only ancestors inside it count.
    for (const QWidget *p = control->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p))
            return true;
    return false;
}

QList<ShownControl> shownContent(const QWidget *window)
{
    QList<ShownControl> out;
    // The first entry is always the window's own title.
    out.append({window, QStringLiteral("窗口标题"), window->windowTitle()});
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window) || insideCompound(w, window))
            continue;
        const QString name = controlName(w);
        const auto add = [&](const QString &text, bool typed = false) { out.append({w, name, text, typed}); };
        // Header views are tested before item views because QHeaderView is itself a
        // QAbstractItemView.
        if (const auto *header = qobject_cast<const QHeaderView *>(w)) {
            // Its captions: a list whose read failed keeps them too.
            QStringList captions;
            if (header->model())
                for (int section = 0; section < header->count(); ++section)
                    if (!header->isSectionHidden(section))
                        captions << header->model()->headerData(section, header->orientation()).toString();
            add(captions.join(QLatin1Char('|')));
        } else if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
            if (view->model() && !qobject_cast<const QComboBox *>(w->parentWidget())) {
                QStringList rows;
                addRows(*view->model(), view->rootIndex(), QString(), rows);
                add(rows.join(QLatin1Char('\n')));
            }
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
            // The flag is set for controls a user can type into.
            add(edit->text(), !edit->isReadOnly());
        } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            add(combo->currentText() + QLatin1String(" [") + items.join(QLatin1Char(',')) + u']', combo->isEditable());
        } else if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) {
            add(spin->text(), !spin->isReadOnly());
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            // Only checkable buttons add an entry.
            if (button->isCheckable())
                add(button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked"));
        } else if (const auto *text = qobject_cast<const QTextEdit *>(w)) {
            add(text->toPlainText(), !text->isReadOnly());
        } else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w)) {
            add(plain->toPlainText(), !plain->isReadOnly());
        } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
            add(label->text());
        } else if (const auto *tabs = qobject_cast<const QTabWidget *>(w)) {
            // A tab widget is reported by its current index, not its text.
            add(QString::number(tabs->currentIndex()));
        }
    }
    return out;
}

QList<ShownControl> shownChoices(const QWidget *window)
{
    QList<ShownControl> out;
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window) || insideCompound(w, window))
            continue;
        const QString name = controlName(w);
        if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
            const QItemSelectionModel *model = view->selectionModel();
            if (!model)
                continue;
            QStringList selected;
            for (const QModelIndex &row : model->selectedIndexes())
                selected << rowPath(row);
            // A row with several selected cells yields the same path once per cell, so the
            // duplicates are removed.
            selected.removeDuplicates();
            out.append({w, name,
                        QStringLiteral("当前 %1，选中 %2").arg(rowPath(model->currentIndex()), selected.join(u','))});
        } else if (const auto *spin = qobject_cast<const QSpinBox *>(w)) {
            out.append({w, name, QString::number(spin->value())});
        } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            out.append({w, name, combo->currentText()});
        } else if (const auto *tabs = qobject_cast<const QTabWidget *>(w)) {
            out.append({w, name, tabs->tabText(tabs->currentIndex())});
        } else if (const auto *bar = qobject_cast<const QTabBar *>(w); bar && !qobject_cast<const QTabWidget *>(w->parentWidget())) {
            out.append({w, name, bar->tabText(bar->currentIndex())});
        }
    }
    return out;
}

bool isNavigationTree(const QWidget *control)
{
    const auto *view = qobject_cast<const QAbstractItemView *>(control);
    // A view counts as a navigation tree when any top-level row has children.
    if (!view || !view->model())
        return false;
    const QAbstractItemModel &model = *view->model();
    for (int row = 0; row < model.rowCount(view->rootIndex()); ++row)
        if (model.hasChildren(model.index(row, 0, view->rootIndex())))
            return true;
    return false;
}

bool isShownWindow(const QWidget *widget)
{
    // Menus, tooltips and popups are windows to Qt but are not counted as shown windows.
    return widget->isWindow() && !qobject_cast<const QMenu *>(widget) && widget->windowType() != Qt::ToolTip
           && widget->windowType() != Qt::Popup;
}

QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && isShownWindow(w))
            out.insert(w);
    return out;
}

void closeWindowsOpenedSince(const QSet<QWidget *> &before)
{
    for (QWidget *opened : shownWindows() - before)
        opened->close();
    // Settling lets the close events and anything they post run before the caller goes on.
    settle();
}

QList<QPersistentModelIndex> shownRows(const QAbstractItemView *view)
{
    QList<QPersistentModelIndex> rows;
    const QAbstractItemModel *model = view->model();
    if (!model)
        return rows;
    const auto *tree = qobject_cast<const QTreeView *>(view);
    // Rows come in display order, all at column 0. A tree descends only into expanded rows, and
    // any other view gives only its top-level rows.
    const std::function<void(const QModelIndex &)> add = [&](const QModelIndex &parent) {
        for (int r = 0; r < model->rowCount(parent); ++r) {
            const QModelIndex index = model->index(r, 0, parent);
            rows << index;
            if (tree && tree->isExpanded(index))
                add(index);
        }
    };
    add(view->rootIndex());
    return rows;
}

} // namespace testing_support
