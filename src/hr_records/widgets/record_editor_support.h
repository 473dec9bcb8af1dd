#pragma once

#include "core/rights/operation_rights.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

// What the editors of the personnel records share: the employee and
// department pickers, the rights they read and check before a save, the
// answer to a look-up that found nobody, and Enter in a look-up box.
namespace record_editor {

inline const QString HintCaption = QStringLiteral("提示");
inline const QString NoSuchEmployee = QStringLiteral("没有此员工！");

struct ChosenEmployee {
    int id = -1;
    QString number;
    QString name;
    QString sex;
    QString dept;
    QString deptNo;
};

// The editor's heading above its boxes: large, bold, centred, named
// "LblTitle".
QLabel *makeHeading(const QString &text, QWidget *parent);

// The employee picker, modal; the employee chosen with OK.
std::optional<ChosenEmployee> pickEmployee(QWidget *owner);
// The employee picker, modal, for a person box: the employee chosen with OK;
// nothing for Cancel or a choice that is no employee. `withAllNode` puts the
// whole company at the top of its tree.
std::optional<ChosenEmployee> pickPerson(QWidget *owner, bool withAllNode);
// The department picker, modal; the name of the department chosen with OK.
std::optional<QString> pickDepartmentName(QWidget *owner);

// The logged-in group's rights on the resource; a failed read is told and
// grants nothing.
OperationRights readRights(const QString &resource);
// Before a save: a new record needs the right to add, an existing one the
// right to edit; a missing right is told ("提示") and gives false.
bool mayWrite(bool newRecord, bool canNew, bool canEdit);

// "没有此员工！" (caption "提示"), then the focus back into the box typed in.
void tellNoEmployee(QWidget *typedBox);

// Sees Enter in the watched controls of one window before anything else of
// the application does, and hands the control to the look-up. The look-up
// runs guarded; when it returns true the key is used up (the focus stays),
// otherwise Enter goes on as usual.
class EnterLookup : public QObject {
public:
    using Handler = std::function<bool(QWidget *box)>;
    EnterLookup(QObject *parent, Handler handler);

    void watch(QWidget *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Handler m_handler;
    QList<QPointer<QWidget>> m_boxes;
};

} // namespace record_editor
