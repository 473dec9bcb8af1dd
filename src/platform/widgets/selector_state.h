#pragma once

#include <QItemSelection>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <optional>

class QWidget;

namespace platform {

// Where one selector of a window stands: a list's or tree's current row and
// selection, a spin box's value, a combo box's item (and, when editable, its
// text), a tab, a tick or a round button. Noting one costs the same however many rows are selected:
// a view's selection is copied only when it changed since it was last
// copied.
class SelectorState {
public:
    // Where the widget stands, when it is a selector of its window (not the
    // line edit or the list inside a combo or spin box).
    static std::optional<SelectorState> of(QWidget *widget);

    QWidget *selector() const { return m_selector; }

    // Puts the selector back where it stood, without its signals (the view's
    // and its selection model's too), unless it stands there. A selector
    // whose rows or items were read anew since is left as the window made it
    // when the choice is gone with them: a view keeps the mark the window
    // gave its new rows, a combo box or tab bar goes back to the same item
    // where it is still offered.
    void putBack() const;

private:
    enum class Kind { View, Spin, Combo, Tabs, TabBar, Tick };
    void putViewBack() const;
    void putComboBack() const;
    void putTickBack() const;

    QPointer<QWidget> m_selector;
    Kind m_kind = Kind::Spin;
    int m_value = 0;       // a spin box's value; a combo box's index; a tick's state
    QString m_text;        // a combo box's or a tab bar's text
    QVariant m_data;       // a combo box's or a tab bar's item data
    QPointer<QWidget> m_page; // a tab widget's page
    quint64 m_marks = 0;   // a view's changes of its mark, as counted when noted
    quint64 m_rows = 0;    // changes of a view's or combo box's rows
    QPointer<QObject> m_selectionModel;
    QPersistentModelIndex m_current;
    QItemSelection m_selection;
};

} // namespace platform
