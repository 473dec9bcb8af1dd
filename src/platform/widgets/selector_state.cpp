#include "platform/widgets/selector_state.h"

#include "platform/ui/going_away.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>
#include <vector>

namespace platform {

namespace {

// One count for every watch: a count seen once is never seen again, also
// from a watch made later for another model.
quint64 nextCount()
{
    static quint64 count = 0;
    return ++count;
}

// Counts the changes of a model's rows: a reset, rows in or out or moved, a
// new layout. A selector whose rows changed was read anew by its window.
class RowsWatch final : public QObject {
public:
    static RowsWatch &of(QAbstractItemModel *model)
    {
        static const QString name = QStringLiteral("calvento_rows_watch");
        if (auto *watch = model->findChild<RowsWatch *>(name, Qt::FindDirectChildrenOnly))
            return *watch;
        auto *watch = new RowsWatch(model);
        watch->setObjectName(name);
        return *watch;
    }

    quint64 changes() const { return m_changes; }

private:
    explicit RowsWatch(QAbstractItemModel *model) : QObject(model)
    {
        const auto changed = [this] { m_changes = nextCount(); };
        connect(model, &QAbstractItemModel::modelReset, this, changed);
        connect(model, &QAbstractItemModel::layoutChanged, this, changed);
        connect(model, &QAbstractItemModel::rowsInserted, this, changed);
        connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
        connect(model, &QAbstractItemModel::rowsMoved, this, changed);
        connect(model, &QAbstractItemModel::columnsInserted, this, changed);
        connect(model, &QAbstractItemModel::columnsRemoved, this, changed);
    }

    quint64 m_changes = nextCount();
};

// Counts the changes of a view's mark (its current row and its selection)
// and keeps a copy of the selection as it was at the last count, so that a
// view noted again without a change costs nothing, however many rows are
// selected.
class MarkWatch final : public QObject {
public:
    static MarkWatch &of(QItemSelectionModel *model)
    {
        static const QString name = QStringLiteral("calvento_mark_watch");
        if (auto *watch = model->findChild<MarkWatch *>(name, Qt::FindDirectChildrenOnly))
            return *watch;
        auto *watch = new MarkWatch(model);
        watch->setObjectName(name);
        return *watch;
    }

    quint64 changes()
    {
        // A mark moved with the model's signals blocked is seen by its row.
        if (m_model->currentIndex() != m_current)
            changed();
        return m_changes;
    }

    const QPersistentModelIndex &current() const { return m_current; }

    const QItemSelection &selection()
    {
        if (m_copiedAt != changes()) {
            m_copy = m_model->selection();
            m_copiedAt = m_changes;
        }
        return m_copy;
    }

    // Puts the mark back without a signal; the copy is what was put back.
    void putBack(const QPersistentModelIndex &current, const QItemSelection &selection)
    {
        const QSignalBlocker quiet(m_model);
        m_model->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        m_model->select(selection, QItemSelectionModel::ClearAndSelect);
        m_current = m_model->currentIndex();
        m_copy = selection;
        m_changes = m_copiedAt = nextCount();
    }

private:
    explicit MarkWatch(QItemSelectionModel *model) : QObject(model), m_model(model), m_current(model->currentIndex())
    {
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { changed(); });
        connect(model, &QItemSelectionModel::modelChanged, this, [this] { changed(); });
        // A model reset clears the selection without a signal.
        if (QAbstractItemModel *rows = const_cast<QAbstractItemModel *>(model->model())) {
            connect(rows, &QAbstractItemModel::modelReset, this, [this] { changed(); });
            connect(rows, &QAbstractItemModel::layoutChanged, this, [this] { changed(); });
        }
    }

    void changed()
    {
        m_current = m_model->currentIndex();
        m_changes = nextCount();
    }

    QItemSelectionModel *m_model;
    quint64 m_changes = nextCount();
    QPersistentModelIndex m_current;
    QItemSelection m_copy;
    quint64 m_copiedAt = 0;
};

bool insideCompound(const QWidget *widget)
{
    const QWidget *window = widget->window();
    for (const QWidget *p = widget->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    return false;
}

quint64 rowChanges(QAbstractItemModel *model) { return model ? RowsWatch::of(model).changes() : 0; }

} // namespace

std::optional<SelectorState> SelectorState::of(QWidget *widget)
{
    if (insideCompound(widget))
        return std::nullopt;
    SelectorState state;
    state.m_selector = widget;
    if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        state.m_kind = Kind::View;
        if (QItemSelectionModel *model = view->selectionModel()) {
            MarkWatch &mark = MarkWatch::of(model);
            state.m_selectionModel = model;
            state.m_marks = mark.changes();
            state.m_current = mark.current();
            state.m_selection = mark.selection();
            state.m_rows = rowChanges(const_cast<QAbstractItemModel *>(model->model()));
        }
    } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
        state.m_kind = Kind::Spin;
        state.m_value = spin->value();
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        state.m_kind = Kind::Combo;
        state.m_value = combo->currentIndex();
        state.m_text = combo->currentText();
        state.m_data = combo->currentData();
        state.m_rows = rowChanges(combo->model());
    } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        state.m_kind = Kind::Tabs;
        state.m_page = tabs->currentWidget();
    } else if (auto *tick = qobject_cast<QCheckBox *>(widget)) {
        state.m_kind = Kind::Tick;
        state.m_value = tick->checkState();
    } else if (auto *round = qobject_cast<QRadioButton *>(widget)) {
        state.m_kind = Kind::Tick;
        state.m_value = round->isChecked() ? Qt::Checked : Qt::Unchecked;
    } else if (auto *bar = qobject_cast<QTabBar *>(widget)) {
        // A tab widget's own bar is its tab widget's choice.
        if (qobject_cast<QTabWidget *>(bar->parentWidget()))
            return std::nullopt;
        state.m_kind = Kind::TabBar;
        state.m_text = bar->tabText(bar->currentIndex());
        state.m_data = bar->tabData(bar->currentIndex());
    } else {
        return std::nullopt;
    }
    return state;
}

void SelectorState::putViewBack() const
{
    auto *view = static_cast<QAbstractItemView *>(m_selector.data());
    QItemSelectionModel *model = view->selectionModel();
    // A new model, or rows read anew: the window marked among its new rows.
    if (!model || model != m_selectionModel
        || rowChanges(const_cast<QAbstractItemModel *>(model->model())) != m_rows)
        return;
    MarkWatch &mark = MarkWatch::of(model);
    if (mark.changes() == m_marks)
        return;
    QItemSelection selection;
    for (const QItemSelectionRange &range : m_selection)
        if (range.isValid())
            selection.append(range);
    const QSignalBlocker quietView(view);
    const QItemSelection before = model->selection();
    mark.putBack(m_current, selection);
    // A tree widget's items keep whether they are selected themselves, told
    // by the signals that were blocked: they are told here.
    if (auto *tree = qobject_cast<QTreeWidget *>(view)) {
        QItemSelection selectedNow = model->selection();
        selectedNow.merge(before, QItemSelectionModel::Deselect);
        QItemSelection deselectedNow = before;
        deselectedNow.merge(model->selection(), QItemSelectionModel::Deselect);
        const QSignalBlocker quietModel(model);
        for (const QModelIndex &index : deselectedNow.indexes())
            if (QTreeWidgetItem *item = tree->itemFromIndex(index))
                item->setSelected(false);
        for (const QModelIndex &index : selectedNow.indexes())
            if (QTreeWidgetItem *item = tree->itemFromIndex(index))
                item->setSelected(true);
    }
    view->viewport()->update();
}

void SelectorState::putTickBack() const
{
    auto *button = static_cast<QAbstractButton *>(m_selector.data());
    if (auto *tick = qobject_cast<QCheckBox *>(button)) {
        if (tick->checkState() != m_value)
            tick->setCheckState(Qt::CheckState(m_value));
        return;
    }
    // A round button is chosen back; the one it takes the choice from says
    // nothing either.
    if (m_value != Qt::Checked || button->isChecked())
        return;
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    const QList<QAbstractButton *> group = button->group() ? button->group()->buttons()
                                                           : button->parentWidget()->findChildren<QAbstractButton *>(
                                                                 QString(), Qt::FindDirectChildrenOnly);
    for (QAbstractButton *other : group)
        quiet.push_back(std::make_unique<QSignalBlocker>(other));
    button->setChecked(true);
}

void SelectorState::putComboBack() const
{
    auto *combo = static_cast<QComboBox *>(m_selector.data());
    int index = m_value;
    if (rowChanges(combo->model()) != m_rows) {
        // Items read anew: the same item, where it is still offered.
        index = -1;
        for (int i = 0; i < combo->count() && index < 0; ++i)
            if (combo->itemText(i) == m_text && combo->itemData(i) == m_data)
                index = i;
        if (index < 0)
            return;
    }
    // Choosing the index again would also put its item's text over what was
    // typed into an editable one.
    if (combo->currentIndex() != index && index < combo->count())
        combo->setCurrentIndex(index);
    if (combo->isEditable() && combo->currentText() != m_text)
        combo->setEditText(m_text);
}

void SelectorState::putBack() const
{
    // A selector being destroyed (with its window, say) shows nothing again.
    if (!m_selector || platform::goingAway(m_selector))
        return;
    if (m_kind == Kind::View) {
        putViewBack();
        return;
    }
    const QSignalBlocker quiet(m_selector);
    switch (m_kind) {
    case Kind::View:
        break;
    case Kind::Spin:
        if (auto *spin = static_cast<QSpinBox *>(m_selector.data()); spin->value() != m_value)
            spin->setValue(m_value);
        break;
    case Kind::Combo:
        putComboBack();
        break;
    case Kind::Tick:
        putTickBack();
        break;
    case Kind::Tabs: {
        auto *tabs = static_cast<QTabWidget *>(m_selector.data());
        const int index = m_page ? tabs->indexOf(m_page) : -1;
        if (index >= 0 && tabs->currentIndex() != index)
            tabs->setCurrentIndex(index);
        break;
    }
    case Kind::TabBar: {
        auto *bar = static_cast<QTabBar *>(m_selector.data());
        for (int i = 0; i < bar->count(); ++i)
            if (bar->tabText(i) == m_text && bar->tabData(i) == m_data) {
                if (bar->currentIndex() != i)
                    bar->setCurrentIndex(i);
                break;
            }
        break;
    }
    }
}

} // namespace platform
