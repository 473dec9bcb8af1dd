/*
 * A register window over the data module's certificate record set, built on DeptRecordRegister.
 * Choosing a department node reloads the list through certificates::loadCertifList. The toolbar's
 * add, edit, delete, refresh and print actions call into the base class, the editor dialog and
 * certificate_store. The set starts on a statement with no rows, and the department tree is built
 * only on first show. Add and edit both go through runEditor, and its refusal result makes the
 * window read the list again.
 */
#include "hr_records/certif/fm_certif_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/certif/certificate_store.h"
#include "hr_records/certif/fm_edit_certif.h"
#include "platform/db/record_set.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

namespace {

// Grid columns in display order, each given as a field name with its caption.
QList<DeptRecordRegister::Column> certifColumns()
{
    return {{QStringLiteral("sName"), QStringLiteral("持证人")},
            {QStringLiteral("sCertifName"), QStringLiteral("证照名称")},
            {QStringLiteral("sCertifNo"), QStringLiteral("证照编号")},
            {QStringLiteral("sLicenseDept"), QStringLiteral("发证机关")},
            {QStringLiteral("tmLicenseTime"), QStringLiteral("发证时间")},
            {QStringLiteral("sObtainStyle"), QStringLiteral("获得方式")},
            {QStringLiteral("sCertifExtra"), QStringLiteral("附加说明")},
            {QStringLiteral("sApproveDept"), QStringLiteral("审核部门")},
            {QStringLiteral("sApproveMan"), QStringLiteral("审核人")},
            {QStringLiteral("sCertifBrief"), QStringLiteral("证书简介")}};
}

const QString CountFormat = QStringLiteral("  证照记录数：%1");

} // namespace

TFmCertifManage::TFmCertifManage(QWidget *parent) : DeptRecordRegister(DMhrms->ADOQryCertif, certifColumns(), parent)
{
    setObjectName(QStringLiteral("FmCertifManage"));
    setWindowTitle(QStringLiteral("证照管理"));
    setWindowState(Qt::WindowMaximized);
    // The base class creates the grid and the actions; these members only give them the names the
    // rest of the program uses.
    DBG_Certif = grid;
    DBG_Certif->setObjectName(QStringLiteral("DBG_Certif"));
    TBtn_Close = closeAction;
    TBtn_Refresh = refreshAction;
    TBtn_AddCertif = addAction;
    TBtn_EditCertif = editAction;
    TBtn_DelCertif = deleteAction;
    const struct {
        QAction *action;
        const char *name;
        const char *hint;
    } named[] = {{TBtn_Close, "TBtn_Close", "退出证照管理"},
                 {TBtn_Refresh, "TBtn_Refresh", "刷新部门和证照信息"},
                 {TBtn_AddCertif, "TBtn_AddCertif", "增加记录到数据库..."},
                 {TBtn_EditCertif, "TBtn_EditCertif", "编辑数据库中的记录..."},
                 {TBtn_DelCertif, "TBtn_DelCertif", "从数据库中删除记录"}};
    // Object names and both tips come from one table, so each action's tooltip and status tip are
    // the same text.
    for (const auto &n : named) {
        n.action->setObjectName(QString::fromLatin1(n.name));
        n.action->setToolTip(QString::fromUtf8(n.hint));
        n.action->setStatusTip(QString::fromUtf8(n.hint));
    }
    // Certificates are not searched: the area is only shown.
    for (QWidget *w : {static_cast<QWidget *>(CbB_SearchText), static_cast<QWidget *>(Edt_SearchTxt),
                       static_cast<QWidget *>(SBtn_Search)})
        w->setEnabled(false);

    connect(TBtn_Refresh, &QAction::triggered, this, GuardedSlot(this, &TFmCertifManage::TBtn_RefreshClick));
    connect(TBtn_AddCertif, &QAction::triggered, this, GuardedSlot(this, &TFmCertifManage::TBtn_AddCertifClick));
    connect(TBtn_EditCertif, &QAction::triggered, this, GuardedSlot(this, &TFmCertifManage::TBtn_EditCertifClick));
    connect(TBtn_DelCertif, &QAction::triggered, this, GuardedSlot(this, &TFmCertifManage::TBtn_DelCertifClick));
    connect(printListAction, &QAction::triggered, this, GuardedSlot(this, &TFmCertifManage::PrintListClick));

    // The set is closed and pointed at a statement with no rows, so the grid stays empty until a
    // node is chosen.
    recordSet().close();
    recordSet().setSql(certificates::emptySql());
}

TFmCertifManage::~TFmCertifManage()
{
    // The global pointer is cleared only when it names this window.
    if (FmCertifManage == this)
        FmCertifManage = nullptr;
    recordSet().close();
}

void TFmCertifManage::showEvent(QShowEvent *event)
{
    DeptRecordRegister::showEvent(event);
    // The tree is built on the first show only, not on each re-show, and errors inside FormShow
    // are caught by RunGuarded.
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
    }
}

void TFmCertifManage::FormShow()
{
    SortAscending = true;
    takeGridCaptions();
    buildTree();
}

void TFmCertifManage::LoadCertifList(QTreeWidgetItem *node)
{
    // The node decides both the department code and whether the whole staff is listed. The count
    // label is refreshed after every load.
    certificates::loadCertifList(recordSet(), TDMhrms::TreeNodeCode(DeptCodes, node), isAllNode(node));
    showCount(CountFormat);
}

void TFmCertifManage::TV_DeptChange(QTreeWidgetItem *node) { LoadCertifList(node); }

void TFmCertifManage::TBtn_RefreshClick() { refreshTree(); }

bool TFmCertifManage::runEditor()
{
    // The editor is deleted only after its refusal flag has been read.
    auto *editor = new TFmEditCertif(this);
    platform::dialogs().runModal(*editor);
    const bool refused = editor->refusedOverAnotherCopy();
    delete editor;
    return refused;
}

void TFmCertifManage::TBtn_AddCertifClick()
{
    platform::RecordSet &set = recordSet();
    // An inactive set is opened first so the append has an open set to add to.
    if (!set.isActive())
        set.open();
    set.append();
    const bool refused = runEditor();
    // A new row still pending after the editor closes, such as one whose save was refused, is
    // cancelled so it does not stay in the grid.
    if (set.isEditing())
        set.cancel();
    // The list is read again only after a refusal over another copy's change, and only once the
    // pending row is gone.
    if (refused)
        readAgainAfterARefusal();
    enableRowButtons();
}

void TFmCertifManage::TBtn_EditCertifClick()
{
    // With no current row there is nothing to edit.
    if (!recordSet().isActive() || recordSet().isEmpty())
        return;
    if (runEditor())
        readAgainAfterARefusal();
}

void TFmCertifManage::TBtn_DelCertifClick()
{
    // sName, sCertifName and sCertifNo describe the row. The deleter gets the row version read
    // from the list and may throw RecordChangedError.
    deleteCurrent(QStringLiteral("iCertifID"),
                  {QStringLiteral("sName"), QStringLiteral("sCertifName"), QStringLiteral("sCertifNo")},
                  [](const platform::RowVersion &listed) {
                      certificates::deleteCertificate(DMhrms->ADOConnectionHrms, listed);
                  });
}

void TFmCertifManage::DBG_CertifTitleClick(int column) { sortByColumn(column); }

QString TFmCertifManage::printHeader() const
{
    const QTreeWidgetItem *node = selectedNode();
    // Without a selected node, the header is only the suffix.
    return (node ? node->text(0) : QString()) + QStringLiteral("证照数据");
}

void TFmCertifManage::PrintListClick() { printList(printHeader()); }
