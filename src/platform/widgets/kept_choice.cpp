/*
 * Remembers a selector's choice in a dynamic property on the selector itself. ChoiceRead's
 * destructor refreshes that memory, or, when actionLostServer() is true, puts the selector back to
 * it. choiceOf reads a choice and putBack writes one, for item views, spin boxes, combo boxes and
 * tab widgets.
 */
#include "platform/widgets/kept_choice.h"

#include "platform/ui/action_scope.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVariant>

namespace platform {

namespace {

constexpr char KeptChoiceProperty[] = "calventoKeptChoice";

QVariant choiceOf(const QWidget *selector)
{
    // A persistent index follows its row through model changes and turns invalid if the row is
    // removed.
    if (const auto *view = qobject_cast<const QAbstractItemView *>(selector))
        return QVariant::fromValue(QPersistentModelIndex(view->currentIndex()));
    if (const auto *spin = qobject_cast<const QSpinBox *>(selector))
        return spin->value();
    if (const auto *combo = qobject_cast<const QComboBox *>(selector))
        return combo->currentIndex();
    if (const auto *tabs = qobject_cast<const QTabWidget *>(selector))
        return tabs->currentIndex();
    // Any other widget gives an invalid value, which the destructor never puts back.
    return {};
}

void putBack(QWidget *selector, const QVariant &choice)
{
    // Blocked for the whole restore, so the selector's handlers do not run again for it.
    const QSignalBlocker quiet(selector);
    if (auto *view = qobject_cast<QAbstractItemView *>(selector)) {
        // A row gone since (its tree built again) leaves no row chosen.
        const QModelIndex row = choice.value<QPersistentModelIndex>();
        if (row.isValid()) {
            view->setCurrentIndex(row);
        } else if (view->selectionModel()) {
            view->selectionModel()->clearSelection();
            // NoUpdate clears the current index without selecting anything.
            view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    } else if (auto *spin = qobject_cast<QSpinBox *>(selector)) {
        spin->setValue(choice.toInt());
    } else if (auto *combo = qobject_cast<QComboBox *>(selector)) {
        combo->setCurrentIndex(choice.toInt());
    } else if (auto *tabs = qobject_cast<QTabWidget *>(selector)) {
        tabs->setCurrentIndex(choice.toInt());
    }
}

} // namespace

void keepChoice(QWidget *selector) { selector->setProperty(KeptChoiceProperty, choiceOf(selector)); }

ChoiceRead::ChoiceRead(QWidget *selector) : m_selector(selector) {}

ChoiceRead::~ChoiceRead()
{
    // The QPointer turns null if the selector was destroyed during the handler; then nothing is
    // kept or restored.
    if (!m_selector)
        return;
    const QVariant kept = m_selector->property(KeptChoiceProperty);
    if (actionLostServer()) {
        // With no kept choice there is nothing to go back to, and an unchanged choice is left
        // alone.
        if (kept.isValid() && kept != choiceOf(m_selector))
            putBack(m_selector, kept);
    } else {
        keepChoice(m_selector);
    }
}

} // namespace platform
