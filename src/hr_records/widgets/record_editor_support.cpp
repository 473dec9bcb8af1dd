/*
 * Helpers shared by the personnel record editors: a heading label, modal employee and department
 * pickers that give an empty optional for no choice, a rights read and a check before a save that
 * tells the user about a missing right, and EnterLookup, an application-wide event filter that
 * passes Enter pressed in watched boxes to a handler. Pickers and notices are modal, so each call
 * returns only once the user has closed the box.
 */
#include "hr_records/widgets/record_editor_support.h"

#include "core/pickers/fm_emp_select.h"
#include "core/pickers/frm_dept_select.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

namespace record_editor {

QLabel *makeHeading(const QString &text, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    heading->setObjectName(QStringLiteral("LblTitle"));
    QFont font = heading->font();
    // The heading is 1.6 times the inherited size: a 9-point font becomes 14.4 points.
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignCenter);
    return heading;
}

std::optional<ChosenEmployee> pickEmployee(QWidget *owner)
{
    TFmEmpSelect picker(owner);
    // The whole-company node is always offered here, and any choice accepted with OK is returned,
    // whatever its EmplyID.
    picker.AddAllNode = 1;
    if (platform::dialogs().runModal(picker) != QDialog::Accepted)
        return std::nullopt;
    return ChosenEmployee{picker.EmplyID,  picker.EmplyNo,   picker.EmplyName,
                          picker.EmplySex, picker.EmplyDept, picker.EmplyDeptNo};
}

std::optional<ChosenEmployee> pickPerson(QWidget *owner, bool withAllNode)
{
    TFmEmpSelect picker(owner);
    if (withAllNode)
        picker.AddAllNode = 1;
    // An accepted choice whose EmplyID is 0 or below counts as no choice, the same as Cancel.
    if (platform::dialogs().runModal(picker) != QDialog::Accepted || picker.EmplyID <= 0)
        return std::nullopt;
    return ChosenEmployee{picker.EmplyID,  picker.EmplyNo,   picker.EmplyName,
                          picker.EmplySex, picker.EmplyDept, picker.EmplyDeptNo};
}

std::optional<QString> pickDepartmentName(QWidget *owner)
{
    TFrmDeptSelect picker(owner);
    // Pick returning false means no department was chosen.
    if (!picker.Pick())
        return std::nullopt;
    return picker.SelectedDeptName();
}

OperationRights readRights(const QString &resource)
{
    const platform::Outcome<OperationRights> rights = ReadCurrentGroupRights(resource);
    // A failed read returns default-constructed rights.
    if (!platform::succeeded(rights))
        return {};
    return *rights;
}

bool mayWrite(bool newRecord, bool canNew, bool canEdit)
{
    // A new record is checked against canNew only and an existing one against canEdit only:
    // newRecord false, canNew false, canEdit true passes.
    if (newRecord && !canNew) {
        platform::notice(HintCaption, QStringLiteral("您没有被授予[新增]的权限！"));
        return false;
    }
    if (!newRecord && !canEdit) {
        platform::notice(HintCaption, QStringLiteral("您没有被授予[编辑]的权限！"));
        return false;
    }
    return true;
}

void tellNoEmployee(QWidget *typedBox)
{
    platform::notice(HintCaption, NoSuchEmployee);
    // With no box given, only the notice is shown.
    if (typedBox)
        typedBox->setFocus(Qt::OtherFocusReason);
}

EnterLookup::EnterLookup(QObject *parent, Handler handler) : QObject(parent), m_handler(std::move(handler))
{
    // The filter installed last sees an event first, so the look-up runs
    // before Enter moves the focus on.
    qApp->installEventFilter(this);
}

void EnterLookup::watch(QWidget *box) { m_boxes.append(box); }

bool EnterLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast is sound because the type was checked to be KeyPress just above.
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    auto *box = qobject_cast<QWidget *>(watched);
    // Only the delivery to the focused control, not its parents.
    if (!box || box != QApplication::focusWidget() || !m_boxes.contains(box))
        return false;
    // usedUp starts true, so a handler that does not finish leaves Enter used up rather than
    // moving the focus on.
    bool usedUp = true;
    RunGuarded([&] { usedUp = m_handler(box); });
    return usedUp;
}

} // namespace record_editor
