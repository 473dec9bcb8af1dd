// Enter as Tab in record windows, date texts and the repeated text replacement.
#include "core/datamodule/dm_hrms.h"

#include "platform/text/date_text.h"
#include "platform/widgets/date_mask_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>

namespace {

template <typename T>
T *enclosing(QWidget *widget, const QWidget *form)
{
    for (QWidget *w = widget; w && w != form; w = w->parentWidget())
        if (auto *found = qobject_cast<T *>(w))
            return found;
    return nullptr;
}

bool isMemo(QWidget *widget, const QWidget *form)
{
    return enclosing<QPlainTextEdit>(widget, form) || enclosing<QTextEdit>(widget, form);
}

// The next widget of the form in tab order that takes the focus by Tab.
void focusNextControl(QWidget *form, QWidget *current)
{
    QWidget *start = current ? current : form;
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (w->window() == form && w != form && w->isEnabled() && w->isVisibleTo(form)
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

// The grid's current cell moves one column to the right, from the last
// visible column back to the first.
void moveToNextColumn(QTableView *grid)
{
    const QAbstractItemModel *model = grid->model();
    if (!model || model->rowCount() == 0 || model->columnCount() == 0)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    int column = current.isValid() ? current.column() : -1;
    for (int step = 0; step < model->columnCount(); ++step) {
        column = (column + 1) % model->columnCount();
        if (!grid->isColumnHidden(column))
            break;
    }
    grid->setCurrentIndex(model->index(row, column));
}

// Sees every key press of the application and hands Enter in the windows
// that asked for it to TDMhrms::EnterKeyPress.
class EnterKeyFilter final : public QObject {
public:
    using QObject::QObject;

    void add(QWidget *form)
    {
        m_forms.removeAll(nullptr);
        if (!m_forms.contains(form))
            m_forms.append(form);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !DMhrms)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only the first delivery, to the focused control, not the ones that
        // pass an ignored key on to the parents.
        if (!widget || widget != QApplication::focusWidget())
            return false;
        QWidget *form = widget->window();
        if (!m_forms.contains(form))
            return false;
        int code = key->key();
        DMhrms->EnterKeyPress(form, code);
        return code == 0;
    }

private:
    QList<QPointer<QWidget>> m_forms;
};

} // namespace

void TDMhrms::EnterKeyPress(QObject *sender, int &key)
{
    auto *form = qobject_cast<QWidget *>(sender);
    if (!form || !form->isWindow() || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return;
    QWidget *active = form->focusWidget();
    if (auto *grid = enclosing<QTableView>(active, form)) {
        moveToNextColumn(grid);
        grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (isMemo(active, form))
        return;
    key = 0;
    focusNextControl(form, active);
}

void TDMhrms::InstallEnterKeyPress(QWidget *form)
{
    static QPointer<EnterKeyFilter> filter;
    if (!filter) {
        filter = new EnterKeyFilter(qApp);
        qApp->installEventFilter(filter);
    }
    filter->add(form);
}

void TDMhrms::CaretToEmptyDate(QLineEdit *box) { platform::caretToEmptyDate(box); }

void TDMhrms::NormalizeDateText(const QString &typed, QString &result) { result = platform::normalizeDateText(typed); }

QDate TDMhrms::TextToDate(const QString &text) { return platform::textToDate(text); }

void TDMhrms::ReplaceAllText(QString &text, const QString &oldPart, const QString &newPart)
{
    if (oldPart.isEmpty())
        return;
    // One pass from left to right over the occurrences of the original text;
    // what a replacement inserts, alone or with its neighbours, is never
    // searched again, so the replacement always ends.
    text.replace(oldPart, newPart);
}
