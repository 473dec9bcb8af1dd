// The module dispatcher and the openers of windows that other windows open.

#include "platform/ui/busy_cursor.h"
#include "core/modules/module_dispatcher.h"

#include "core/datamodule/dm_hrms.h"

#include <QApplication>

namespace {

// Its form name is empty, so the table loop in OpenModule never matches it; only the rights node
// id opens it.
const DispatchRow kRightsRow{QString(), QStringLiteral("TfrmPower"), QStringLiteral("用户组权限设定"), ShowMode::Single};

} // namespace

const QList<DispatchRow> &DispatchTable()
{
    using M = ShowMode;
    // Built once, on the first call. For rows with a recordKind (5 and 10), OpenModule opens the
    // record list, and their class name is not used.
    static const QList<DispatchRow> rows = {
        {"FrmHuman", "TFrmHuman", "人员档案管理", M::SingleMaximised},
        {"FmRedeploy", "TFmRedeploy", "人员调动管理", M::SingleMaximised},
        {"FmRewPunMg", "TFmMyFormModal_f", "奖惩管理", M::SingleMaximised, 5},
        {"FrmEvaluates", "TFmMyFormModal_f", "考评管理", M::SingleMaximised, 10},
        {"FrmTrains", "TFmTrains_f", "培训管理", M::SingleMaximised},
        {"FmHumDataInport", "TFmHumDataInport", "人员档案数据导入", M::ModalKept},
        {"FmHumanWork", "TFmHumanWork", "人事工作提醒", M::Single},
        {"FmDeptManage", "TFmDeptManage", "部门组织机构管理", M::Single},
        {"FmCertifManage", "TFmCertifManage", "证照管理", M::Single},
        {"FmInsDataManage", "TFmInsDataManage", "社保数据管理", M::Single},
        {"FmInsManManage", "TFmInsManManage", "投保人管理", M::Single},
        {"FmResOutManage", "TFmResOutManage", "物品领用管理", M::Single},
        {"FrmOAInfoSet", "TFrmOAInfoSet", "信息设置", M::Single},
        {"FmSystemInit", "TFmSystemInit", "系统初始化", M::ModalNew},
        {"FmBackup", "TFmBackup", "数据库工具", M::ModalNew},
        {"FmAccount", "TFmAccount", "登录用户管理", M::Single},
        {"FrmSalaryManage", "TFrmSalaryManage", "工资管理", M::SingleMaximised},
        {"FrmSuit", "TFrmSuit", "工资账套维护", M::SingleMaximised},
        {"FrmCountSalary", "TFrmCountSalary", "计件工资管理", M::SingleMaximised},
        {"FrmTimeSalary", "TFrmTimeSalary", "计时工资管理", M::SingleMaximised},
        {"FmSuitAgent", "TFmSuitAgent", "员工账套设定", M::SingleMaximised},
        {"FmSalaryPayOut", "TFmSalaryPayOut", "工资发放", M::SingleMaximised},
    };
    return rows;
}

void TDMhrms::OpenModule(const QString &formName, const QString &nodeId)
{
    // Trimmed, so a padded form name from a node still matches.
    const QString name = formName.trimmed();
    // The loop does not stop at a match, but each form name appears only once in the table as
    // listed, so at most one window opens.
    for (const DispatchRow &row : DispatchTable()) {
        if (row.formName != name)
            continue;
        if (row.recordKind > 0)
            OpenRecordWindow(QString(), 0, -1, row.recordKind);
        else
            ShowModuleWindow(row.className, row.caption, row.mode);
    }
    // Checked apart from the form name: node "1002" whose form is "FmAccount" opens both the
    // account window and the rights dialog.
    if (nodeId.trimmed() == RightsNodeId)
        ShowModuleWindow(kRightsRow.className, kRightsRow.caption, kRightsRow.mode);
}

// Takes one of two paths. recId -1 with a positive kind opens that kind's list window, at most
// once at a time. Any other recId of 0 or more opens the editor for its kind.
void TDMhrms::OpenRecordWindow(const QString &emplyName, int emplyId, int recId, int kind)
{
    platform::BusyCursor busy;
    if (recId == -1 && kind > 0) {
        const QString kindText = QString::number(kind);
        // RecordWindowKinds holds the kinds, as text, of the list windows now open. A second
        // request for an open kind does nothing.
        if (RecordWindowKinds->contains(kindText))
            return;
        QString caption;
        // The caption comes from the table row with this kind, the last match winning. A kind
        // missing from the table gets an empty caption.
        for (const DispatchRow &row : DispatchTable())
            if (row.recordKind == kind)
                caption = row.caption;
        // One list window per kind, each a window of its own.
        QWidget *window = ShowModuleWindow(QStringLiteral("TFmMyFormModal_f"), caption, ShowMode::NewMaximised,
                                           {{QStringLiteral("RecKind"), kind}});
        // When no window was shown, the kind is not recorded, so a later request tries again.
        if (!window)
            return;
        // For example, kind 5 names its window "My_Fm5".
        window->setObjectName(QStringLiteral("My_Fm") + kindText);
        RecordWindowKinds->append(kindText);
        // When the window is destroyed its kind is removed, so the list window can be opened
        // again.
        QObject::connect(window, &QObject::destroyed, this,
                         [this, kind]() { ForgetRecordWindow(QString(), kind, 0); });
        return;
    }
    // Any other negative recId, and -1 with a kind of 0 or less, does nothing.
    if (recId < 0)
        return;
    switch (kind) {
    case 4:
        // An employee id above 0 opens that employee's training record and 0 opens a general
        // training record; a negative id opens nothing.
        if (emplyId > 0)
            ShowModuleWindow(QStringLiteral("TFrmEditEmplyTrain"), QStringLiteral("编辑 - [员工培训记录]"),
                             ShowMode::ModalNew,
                             {{QStringLiteral("TrainID"), recId},
                              {QStringLiteral("EmplyID"), emplyId},
                              {QStringLiteral("EmplyName"), emplyName}});
        else if (emplyId == 0)
            ShowModuleWindow(QStringLiteral("TFrmEditTrain"), QStringLiteral("编辑 - [培训记录]"), ShowMode::ModalNew,
                             {{QStringLiteral("TrainID"), recId}});
        break;
    case 5:
        ShowModuleWindow(QStringLiteral("TFmRewPun"), QStringLiteral("编辑奖惩记录"), ShowMode::ModalNew,
                         {{QStringLiteral("RecId"), recId}});
        break;
    case 10:
        // The query is loaded before the editor opens. A recId above 0 loads that evaluation
        // joined with the employee's name and number. 0 opens an empty result (1=2 matches no row)
        // and appends one blank row for a new record.
        ADOQryEvaluate.close();
        if (recId > 0) {
            ADOQryEvaluate.setSql(QStringLiteral("SELECT b.sName,b.sEmplyNo,a.* FROM sthrEvaluate as a,sthrEmployee as b "
                                                 "WHERE (a.iEmplyID=b.iEmplyID) AND iEvaluateID=:Id"));
            ADOQryEvaluate.bind(QStringLiteral("Id"), recId);
            ADOQryEvaluate.open();
        } else {
            ADOQryEvaluate.setSql(QStringLiteral("select * from sthrEvaluate where 1=2"));
            ADOQryEvaluate.open();
            ADOQryEvaluate.appendEmptyRow();
        }
        ShowModuleWindow(QStringLiteral("TFrmEditEvaluate_f"), QStringLiteral("编辑 - [考评记录]"), ShowMode::ModalNew,
                         {{QStringLiteral("RecId"), recId}});
        break;
    default:
        break;
    }
}

void TDMhrms::ForgetRecordWindow(const QString &title, int kind, int flag)
{
    Q_UNUSED(title);
    // Only flag 0 removes a kind, and nothing happens before RecordWindowKinds exists.
    if (flag != 0 || !RecordWindowKinds)
        return;
    RecordWindowKinds->removeOne(QString::number(kind));
}

void TDMhrms::OpenStatHuman(int mode)
{
    ShowModuleWindow(QStringLiteral("TFrmStatHuman"), QStringLiteral("统计"), ShowMode::Single,
                     {{QStringLiteral("StatMode"), mode}});
}

void TDMhrms::OpenDataImport(int mode)
{
    ShowModuleWindow(QStringLiteral("TFmHumDataInportCur"), QStringLiteral("数据导入"), ShowMode::ModalNew,
                     {{QStringLiteral("InportMode"), mode}});
}

void TDMhrms::OpenWageStatistics(int kind)
{
    ShowModuleWindow(QStringLiteral("TFmgenerstatsear"), QStringLiteral("统计"), ShowMode::ModalNew,
                     {{QStringLiteral("StatKind"), kind}});
}
