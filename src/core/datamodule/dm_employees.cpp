// Employee lookups, headcounts, photos and the sub-record lists of one employee.
#include "core/datamodule/dm_hrms.h"
#include "core/photo/employee_photo.h"

#include "core/dept_subtree.h"
#include "platform/db/row_version.h"
#include "platform/ui/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>

namespace {

// Each sub-record row stores this image number as its ImageIndexRole data and also takes its icon
// from ilCommon at this number, so the two always agree.
constexpr int kImageRecord = 78;

// A one-button error box under the error caption. The headcount and quota lookups use it.
void errorDialog(const QString &text)
{
    platform::dialogs().message(
        {DbMessages::ErrorCaption, text, platform::DialogIcon::Error, platform::Ok, platform::NoButton});
}

// How one sub-record table is shown: the caption of a row, then its sub-items.
struct SubRecordList {
    // Table that is read. The same name is passed to the row version of each item.
    QString table;
    // Key column: its value goes under Qt::UserRole of column 0, and the row version is keyed by
    // it.
    QString idField;
    // Text of column 0 for one row.
    std::function<QString(const platform::Query &)> caption;
    // Texts for columns 1, 2, ... of one row, in order.
    std::function<QStringList(const platform::Query &)> subItems;
    // The rows come in the order they were written: by this key column.
    QString orderField = idField;
};

// A reader that gives one column of the current row as text.
std::function<QString(const platform::Query &)> field(const QString &name)
{
    return [name](const platform::Query &q) { return q.asString(name); };
}

// A reader that gives the named columns in the order listed. The name at position i lands in list
// column i + 1.
std::function<QStringList(const platform::Query &)> fields(const QStringList &names)
{
    return [names](const platform::Query &q) {
        QStringList out;
        for (const QString &name : names)
            out << q.asString(name);
        return out;
    };
}

// An iFlag of 0 or 1 picks one of two captions. Any other value gives an empty caption.
QString rewardOrPunishment(const platform::Query &q)
{
    switch (q.asInt(QStringLiteral("iFlag"))) {
    case 0: return QStringLiteral("奖励");
    case 1: return QStringLiteral("处罚");
    default: return {};
    }
}

// The state text comes first (empty for a state other than 0 or 1), followed by eleven columns.
// Each row therefore fills list columns 1 to 12.
QStringList rewPunSubItems(const platform::Query &q)
{
    QString state;
    switch (q.asInt(QStringLiteral("iStateFlag"))) {
    case 0: state = QStringLiteral("有效"); break;
    case 1: state = QStringLiteral("撤销"); break;
    default: break;
    }
    return QStringList{state}
           + fields({"sDept", "sName", "sContent", "sReason", "sApproveDept", "sApprover", "sApproveTime",
                     "sEffectTime", "sCancelTime", "sCancelReason", "sMemo"})(q);
}

// Works through the data module's shared ADOQueryOA1 and closes it at the end. If the open fails,
// the access error is shown and the list keeps its old rows.
void fillSubRecordList(TDMhrms &dm, QTreeWidget *list, int emplyId, const SubRecordList &kind)
{
    platform::Query &q = dm.ADOQueryOA1;
    // The table name comes from the fixed lists below, never from input.
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE iEmplyID =:ID ORDER BY %2").arg(kind.table, kind.orderField));
    q.bind(QStringLiteral("ID"), emplyId);
    if (!q.tryOpen()) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    // Painting stays off while the list is cleared and refilled, so it repaints once. It is turned
    // back on only after a successful read.
    list->setUpdatesEnabled(false);
    list->clear();
    // Each row of the result becomes one top-level item.
    q.forEachRow([&] {
        auto *item = new QTreeWidgetItem(list);
        item->setText(0, kind.caption(q));
        const QStringList subItems = kind.subItems(q);
        for (int i = 0; i < subItems.size(); ++i)
            item->setText(i + 1, subItems.at(i));
        item->setData(0, Qt::UserRole, q.asInt(kind.idField));
        item->setData(0, TDMhrms::RowVersionRole,
                      QVariant::fromValue(platform::RowVersion::of(q, kind.table, {kind.idField})));
        item->setData(0, TDMhrms::ImageIndexRole, kImageRecord);
        item->setIcon(0, dm.ilCommon.icon(kImageRecord));
    });
    q.close();
    list->setUpdatesEnabled(true);
}

} // namespace

// The edits' texts are read once, before any query runs. Only a match writes back to the edits.
int TDMhrms::FindEmployee(QLineEdit *nameEdit, QLineEdit *numberEdit, QLineEdit *deptEdit, int mode)
{
    const QString name = nameEdit->text();
    const QString number = numberEdit->text();
    QString condition;
    bool quoted = false;
    // A mode outside 0 to 2 returns -1 without running any query.
    switch (mode) {
    case 0:
        // In parentheses, so that a deleted employee stays out whichever matches.
        condition = QStringLiteral("(sName=:Name OR sEmplyNo=:No)");
        // In mode 0 a quote in either text refuses the search, even if the other text alone would
        // be clean.
        quoted = name.contains(u'\'') || number.contains(u'\'');
        break;
    case 1:
        condition = QStringLiteral("sName=:Name");
        quoted = name.contains(u'\'');
        break;
    case 2:
        condition = QStringLiteral("sEmplyNo=:No");
        quoted = number.contains(u'\'');
        break;
    default: return -1;
    }
    // A quote used to break the statement; users keep seeing that answer.
    if (quoted) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return -1;
    }
    ADOQueryHrm1.setSql(QStringLiteral("SELECT iEmplyID,sName,sEmplyNo,sDept FROM sthrEmployee WHERE iflag<>1 AND ")
                        + condition + QStringLiteral(" ORDER BY iEmplyID"));
    // Binds only the placeholders the chosen condition holds: mode 1 binds Name, mode 2 binds No,
    // and mode 0 binds both.
    if (mode != 2)
        ADOQueryHrm1.bind(QStringLiteral("Name"), name);
    if (mode != 1)
        ADOQueryHrm1.bind(QStringLiteral("No"), number);
    if (!ADOQueryHrm1.tryOpen()) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return -1;
    }
    int id = -1;
    // Only the first row counts, since the rows come in id order. With no match the typed texts
    // stay as they were and -1 is returned.
    if (!ADOQueryHrm1.isEmpty()) {
        ADOQueryHrm1.first();
        id = ADOQueryHrm1.asInt(QStringLiteral("iEmplyID"));
        nameEdit->setText(ADOQueryHrm1.asString(QStringLiteral("sName")));
        numberEdit->setText(ADOQueryHrm1.asString(QStringLiteral("sEmplyNo")));
        deptEdit->setText(ADOQueryHrm1.asString(QStringLiteral("sDept")));
    }
    ADOQueryHrm1.close();
    return id;
}

int TDMhrms::CountDeptEmployees(const QString &deptNo)
{
    // The subtree condition and its binding must use the same placeholder name, "No", or the
    // statement is left with an unbound value.
    ADOQueryOA1.setSql(
        QStringLiteral("SELECT Count(iEmplyID) as iemc FROM sthrEmployee WHERE iflag=2 AND ")
        + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("No")));
    bindDeptSubtree(ADOQueryOA1, QStringLiteral("No"), deptNo);
    int count = 0;
    try {
        ADOQueryOA1.open();
        // A Count statement always yields exactly one row, so reading it needs no empty check.
        ADOQueryOA1.first();
        count = ADOQueryOA1.asInt(QStringLiteral("iemc"));
    } catch (const platform::DbError &) {
        ADOQueryOA1.close();
        errorDialog(DbMessages::AccessError);
        // Returns 0, the same value an empty department gives. A caller cannot tell the two apart
        // by the result.
        return 0;
    }
    ADOQueryOA1.close();
    return count;
}

int TDMhrms::GetDeptQuota(const QString &deptNo)
{
    ADOQueryOA1.setSql(QStringLiteral("SELECT * FROM sthrDept WHERE sDeptNo=:No"));
    ADOQueryOA1.bind(QStringLiteral("No"), deptNo);
    int quota = -1;
    try {
        ADOQueryOA1.open();
        ADOQueryOA1.first();
        // A limit counts only when iConFirmEC is 1. For example, iConFirmEC 0 with iDeptEmCount 30
        // still gives -1.
        if (!ADOQueryOA1.isEmpty() && ADOQueryOA1.asInt(QStringLiteral("iConFirmEC")) == 1)
            quota = ADOQueryOA1.asInt(QStringLiteral("iDeptEmCount"));
    } catch (const platform::DbError &) {
        ADOQueryOA1.close();
        errorDialog(DbMessages::AccessError);
        return -1;
    }
    ADOQueryOA1.close();
    return quota;
}

void TDMhrms::ShowEmployeePhoto(int emplyId, QLabel *picture)
{
    // Uses ADOQueryHrm2, so it does not disturb the ADOQueryOA1 read the sub-record lists use.
    showEmployeePhoto(ADOQueryHrm2, emplyId, picture);
}

void TDMhrms::LoadEmplyEvaluates(QTreeWidget *list, int emplyId)
{
    // The static kind is built on the first call and reused after that. Evaluations are captioned
    // by department and carry six sub-items.
    static const SubRecordList kind{
        "sthrEvaluate", "iEvaluateID", field("sDept"),
        fields({"sEvaluateTopic", "sEvaluateContent", "sEvaluateResult", "sEvaluateMan", "sEvaluateTime", "sMemo"})};
    fillSubRecordList(*this, list, emplyId, kind);
}

void TDMhrms::LoadEmplyPosChanges(QTreeWidget *list, int emplyId)
{
    // Position changes are captioned by change type and carry eight sub-items.
    static const SubRecordList kind{
        "sthrEmplyPosChange", "iPosChangeID", field("sChangeType"),
        fields({"sPriorDept", "sPriorTitle", "sDept", "sTitle", "sTime", "sReason", "sHandleMan", "sMemo"})};
    fillSubRecordList(*this, list, emplyId, kind);
}

void TDMhrms::LoadEmplyRelations(QTreeWidget *list, int emplyId)
{
    // Relations are captioned by the relative's name.
    static const SubRecordList kind{
        "sthrEmplyRelationShip", "iRelationShipID", field("sRName"),
        fields({"sRelationShip", "sRWorkCorp", "sRTitle", "sRDept", "sRPhone", "sRPolity", "sRMemo"})};
    fillSubRecordList(*this, list, emplyId, kind);
}

void TDMhrms::LoadEmplyRewPuns(QTreeWidget *list, int emplyId)
{
    // Captioned by the reward-or-punishment reading of iFlag, with the state first among its
    // twelve sub-items.
    static const SubRecordList kind{"sthrRewPun", "iRecId", rewardOrPunishment, rewPunSubItems};
    fillSubRecordList(*this, list, emplyId, kind);
}

void TDMhrms::LoadEmplyTrains(QTreeWidget *list, int emplyId)
{
    // The fifth value sets orderField, so rows are ordered by iEmplyTrainID while item data and
    // row version use iTrainID.
    static const SubRecordList kind{
        "sthrEmplyTrain", "iTrainID", field("sDept"),
        fields({"sBeginDate", "sEndDate", "sTrainTitle", "sTrainer", "sResult", "sPersonMemo"}), "iEmplyTrainID"};
    fillSubRecordList(*this, list, emplyId, kind);
}

void TDMhrms::LoadEmplyWorkExps(QTreeWidget *list, int emplyId)
{
    // Work experience is captioned by its begin date; the end date comes first among the
    // sub-items.
    static const SubRecordList kind{"sthrEmplyWorkExp", "iWorkExpID", field("sBeginDate"),
                                    fields({"sEndDate", "sWorkCorp", "sDept", "sTitle", "sRank", "sMemo"})};
    fillSubRecordList(*this, list, emplyId, kind);
}
