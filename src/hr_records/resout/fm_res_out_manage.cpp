/*
 * Issue register built on DeptRecordRegister. The base supplies the grid, tree and actions; here
 * they get their object names and are wired to handlers. Tree choices and searches go through
 * LoadResOutList to article_issue::loadResOutList on the shared ADOQryResOut, and the count is
 * shown after each load. Add and edit open TFmEditResOut modally on that set's current row. Delete
 * goes through deleteCurrent with article_issue::deleteIssue. Until the first load the set holds
 * emptySql, so the grid starts empty.
 */
#include "hr_records/resout/fm_res_out_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "hr_records/resout/article_issue_store.h"
#include "hr_records/resout/fm_edit_res_out.h"
#include "platform/db/record_set.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Each entry pairs a field with its grid caption, in display order.
QList<DeptRecordRegister::Column> resOutColumns()
{
    return {{QStringLiteral("sEmplyName"), QStringLiteral("领用人")},
            {QStringLiteral("sDeptName"), QStringLiteral("领用部门")},
            {QStringLiteral("sResNo"), QStringLiteral("物品编号")},
            {QStringLiteral("sResName"), QStringLiteral("物品名称")},
            {QStringLiteral("iOutCount"), QStringLiteral("领用数量")},
            {QStringLiteral("tmOutTime"), QStringLiteral("领用日期")},
            {QStringLiteral("sResState"), QStringLiteral("物品状态")},
            {QStringLiteral("tmBackTime"), QStringLiteral("归还日期")},
            {QStringLiteral("sHandleMan"), QStringLiteral("经手人")},
            {QStringLiteral("sMemo"), QStringLiteral("备注")}};
}

// After each load this pattern is passed to showCount.
const QString CountFormat = QStringLiteral("  物品领用次数：%1");

} // namespace

TFmResOutManage::TFmResOutManage(QWidget *parent) : DeptRecordRegister(DMhrms->ADOQryResOut, resOutColumns(), parent)
{
    setObjectName(QStringLiteral("FmResOutManage"));
    setWindowTitle(QStringLiteral("物品领用管理"));
    DBG_ResOut = grid;
    DBG_ResOut->setObjectName(QStringLiteral("DBG_ResOut"));
    TBtn_Close = closeAction;
    TBtn_Refresh = refreshAction;
    TBtn_AddResOut = addAction;
    TBtn_EditResOut = editAction;
    TBtn_DelResOut = deleteAction;
    TBtn_Close->setObjectName(QStringLiteral("TBtn_Close"));
    TBtn_Refresh->setObjectName(QStringLiteral("TBtn_Refresh"));
    TBtn_AddResOut->setObjectName(QStringLiteral("TBtn_AddResOut"));
    TBtn_EditResOut->setObjectName(QStringLiteral("TBtn_EditResOut"));
    TBtn_DelResOut->setObjectName(QStringLiteral("TBtn_DelResOut"));

    for (const article_issue::SearchCondition &c : article_issue::searchConditions())
        CbB_SearchText->addItem(c.caption);
    CbB_SearchText->setCurrentIndex(0);
    // The stored column starts in step with combo index 0, so a search made before touching the
    // combo uses the first condition.
    m_searchColumn = article_issue::searchConditions().constFirst().column;

    connect(TBtn_Refresh, &QAction::triggered, this, GuardedSlot(this, &TFmResOutManage::TBtn_RefreshClick));
    connect(TBtn_AddResOut, &QAction::triggered, this, GuardedSlot(this, &TFmResOutManage::TBtn_AddResOutClick));
    connect(TBtn_EditResOut, &QAction::triggered, this, GuardedSlot(this, &TFmResOutManage::TBtn_EditResOutClick));
    connect(TBtn_DelResOut, &QAction::triggered, this, GuardedSlot(this, &TFmResOutManage::TBtn_DelResOutClick));
    connect(SBtn_Search, &QPushButton::clicked, this, GuardedSlot(this, &TFmResOutManage::SBtn_SearchClick));
    connect(Edt_SearchTxt, &QLineEdit::returnPressed, this, GuardedSlot(this, &TFmResOutManage::SBtn_SearchClick));
    connect(CbB_SearchText, &QComboBox::currentIndexChanged, this,
            GuardedSlot(this, &TFmResOutManage::CbB_SearchTextChange));
    connect(printListAction, &QAction::triggered, this, GuardedSlot(this, &TFmResOutManage::PrintListClick));

    // The set is closed and given the no-rows statement, so nothing is shown until a node is
    // chosen or a search is run.
    recordSet().close();
    recordSet().setSql(article_issue::emptySql());
}

TFmResOutManage::~TFmResOutManage()
{
    // The global pointer is cleared only when it still points at this window.
    if (FmResOutManage == this)
        FmResOutManage = nullptr;
    recordSet().close();
}

void TFmResOutManage::showEvent(QShowEvent *event)
{
    DeptRecordRegister::showEvent(event);
    // m_shown limits FormShow to the first show, so later shows keep the loaded list and tree.
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
    }
}

void TFmResOutManage::FormShow()
{
    SortAscending = true;
    takeGridCaptions();
    buildTree();
}

void TFmResOutManage::LoadResOutList(const QString &text, int mode)
{
    platform::BusyCursor busy;
    // The int maps onto ListMode's values: 0 is Department, 1 is Everyone, 2 is Search.
    article_issue::loadResOutList(recordSet(), text, static_cast<article_issue::ListMode>(mode), m_searchColumn);
    showCount(CountFormat);
}

void TFmResOutManage::TV_DeptChange(QTreeWidgetItem *node)
{
    // The all node loads everyone with empty text; any other node passes its department code.
    if (isAllNode(node))
        LoadResOutList({}, 1);
    else
        LoadResOutList(TDMhrms::TreeNodeCode(DeptCodes, node), 0);
}

void TFmResOutManage::TBtn_RefreshClick() { refreshTree(); }

void TFmResOutManage::SBtn_SearchClick() { LoadResOutList(Edt_SearchTxt->text(), 2); }

void TFmResOutManage::CbB_SearchTextChange()
{
    const int index = CbB_SearchText->currentIndex();
    // An index of -1, as with a cleared combo, leaves the previous column in place.
    if (index >= 0 && index < article_issue::searchConditions().size())
        m_searchColumn = article_issue::searchConditions().at(index).column;
}

bool TFmResOutManage::runEditor(bool newIssue)
{
    auto *editor = new TFmEditResOut(this);
    editor->SBtn_SelectName->setEnabled(newIssue);
    platform::dialogs().runModal(*editor);
    // The refusal is read before the editor is deleted.
    const bool refused = editor->refusedOverAnotherCopy();
    delete editor;
    return refused;
}

void TFmResOutManage::TBtn_AddResOutClick()
{
    platform::RecordSet &set = recordSet();
    // Opening the set when inactive lets append work before any node is chosen.
    if (!set.isActive())
        set.open();
    set.append();
    runEditor(true);
    // An editor closed without saving can leave the appended row pending; cancel drops it before
    // the requery.
    if (set.isEditing())
        set.cancel();
    // The requery reloads the list so a saved issue takes its place in the order.
    set.requery();
    enableRowButtons();
}

void TFmResOutManage::TBtn_EditResOutClick()
{
    if (!recordSet().isActive() || recordSet().isEmpty())
        return;
    // Only a refused save triggers a fresh read of the list.
    if (runEditor(false))
        readAgainAfterARefusal();
}

void TFmResOutManage::TBtn_DelResOutClick()
{
    // deleteCurrent passes the captured row version to the callback, which deletes by iResOutID
    // inside deleteIssue's transaction.
    deleteCurrent(QStringLiteral("iResOutID"),
                  {QStringLiteral("sEmplyName"), QStringLiteral("sResNo"), QStringLiteral("sResName"),
                   QStringLiteral("tmOutTime")},
                  [](const platform::RowVersion &listed) {
                      article_issue::deleteIssue(DMhrms->ADOConnectionHrms, listed);
                  });
}

void TFmResOutManage::DBG_ResOutTitleClick(int column) { sortByColumn(column); }

void TFmResOutManage::PrintListClick() { printList(QStringLiteral("物品领用数据")); }
