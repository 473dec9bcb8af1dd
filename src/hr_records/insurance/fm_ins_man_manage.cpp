/*
 * Lists and maintains insured persons. A department tree picks whose registration rows the data
 * module's record set ADOQryInsMan holds, and the grid shows them through a query model and a
 * tinted proxy. Picking a node records an InsuredListing in m_listed, whose read callback
 * readPersons changes the record set's statement and binds the department subtree. The add, edit,
 * delete and stop actions write through the edit dialogs or the insurance module, then read the
 * listing again and put the record set back on a person by iEmplyID. Record-set hooks added in the
 * constructor and removed in the destructor keep the stop action and the rate display in step with
 * the current row and each open.
 */
#include "hr_records/insurance/fm_ins_man_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/dept_subtree.h"
#include "hr_records/insurance/fm_edit_ins_man.h"
#include "hr_records/insurance/fm_edit_ins_man_batch.h"
#include "hr_records/insurance/insured_register.h"
#include "hr_records/widgets/tinted_grid.h"
#include "platform/db/record_set.h"
#include "platform/db/row_version.h"
#include "platform/report/report_preview.h"
#include "platform/ui/busy_cursor.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/column_fit.h"
#include "platform/widgets/query_grid_model.h"
#include "platform/widgets/key_move_click.h"
#include "platform/widgets/listed_count.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

// One grid column: the record set field it shows, its title, and its alignment. The array's order
// is the grid's column order, so the index constants below point into it.
struct GridColumnDef {
    const char *field;
    const char *title;
    Qt::Alignment alignment;
};

constexpr Qt::Alignment Left = Qt::AlignLeft;
constexpr Qt::Alignment Centre = Qt::AlignHCenter;
constexpr Qt::Alignment Right = Qt::AlignRight;

// Twenty-four columns. Indexes 11 to 20 are the ten social rates, from fBasicEndowmentInsRateU to
// fLabourInsRateP; the three housing fund columns follow at 21 to 23.
const GridColumnDef GridColumns[] = {
    {"sName", "投保人", Centre},
    {"sSex", "性别", Centre},
    {"sBirthDay", "出生年月", Centre},
    {"iInsYears", "投保年限", Centre},
    {"tmStartTime", "起始时间", Left},
    {"tmEndTime", "退保时间", Left},
    {"iBaseMoney", "社保基数", Centre},
    {"sState", "状态", Centre},
    {"sIDCard", "身份证号码", Left},
    {"sInsuranceNo", "保险号", Left},
    {"sHuKou", "户口所在地", Left},
    {"fBasicEndowmentInsRateU", "养老/单位%", Left},
    {"fBasicEndowmentInsRateP", "养老/个人%", Left},
    {"fBasicHospInsRateU", "医疗/单位%", Left},
    {"fBasicHospInsRateP", "医疗/个人%", Left},
    {"fJoblessInsRateU", "失业/单位%", Left},
    {"fJoblessInsRateP", "失业/个人%", Left},
    {"fMaternityInsRateU", "生育/单位%", Left},
    {"fMaternityInsRateP", "生育/个人%", Left},
    {"fLabourInsRateU", "工伤/单位%", Left},
    {"fLabourInsRateP", "工伤/个人%", Left},
    {"iHouseBaseMoney", "住房公积金基数", Right},
    {"fHouseRateCom", "住房公积金/单位%", Right},
    {"fHouseRatePer", "住房公积金/个人%", Right},
};

// The ten social insurance rates, shown with five significant digits.
constexpr int FirstSocialRate = 11;
constexpr int SocialRateCount = 10;
constexpr int SocialRatePrecision = 5;

// Image index given to the all-persons node of the tree.
constexpr int AllPersonsImage = 4;
// The tree's panel cannot be narrowed to 120 pixels or less.
constexpr int NarrowestTreePanel = 121;

} // namespace

// Builds the widgets first, because the model and proxy made in buildWindow must exist before the
// hooks and statements are set. enableRowActions runs last, so edit and delete start disabled
// unless the record set already holds rows.
TFmInsManManage::TFmInsManManage(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FmInsManManage"));
    setWindowTitle(QStringLiteral("投保人管理"));
    resize(1100, 700);
    buildWindow();
    setWindowState(Qt::WindowMaximized);

    // Creation: the statements, the hooks, and a statement that lists nothing.
    DeptSql = insurance::registerDeptSql();
    AllSql = insurance::registerAllSql();
    // readPersons becomes the read that m_listed uses, both for a new listing and for reading the
    // current one again.
    m_listed.readBy([this](const InsuredListing &listing) { return readPersons(listing); });
    platform::RecordSet &set = dataset();
    // The hook ids are kept so that the destructor removes exactly these hooks from the shared
    // record set.
    m_afterScroll = set.addAfterScroll([this](platform::RecordSet &) { InsManAfterScroll(); });
    m_afterOpen = set.addAfterOpen([this](platform::RecordSet &) { InsManAfterOpen(); });
    m_beforeOpen = set.addBeforeOpen([this](platform::RecordSet &) { InsManBeforeOpen(); });
    set.setSql(insurance::registerEmptySql());
    enableRowActions();
}

// When the data module is already gone, there is no record set left to detach the hooks from.
TFmInsManManage::~TFmInsManManage()
{
    if (!DMhrms)
        return;
    platform::RecordSet &set = dataset();
    for (int hook : {m_afterScroll, m_afterOpen, m_beforeOpen})
        set.removeHook(hook);
}

platform::RecordSet &TFmInsManManage::dataset() const { return DMhrms->ADOQryInsMan; }

void TFmInsManManage::buildWindow()
{
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto action = [toolbar](const char *name, const QString &text) {
        QAction *a = toolbar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    TBtn_Close = action("TBtn_Close", QStringLiteral("退出"));
    TBtn_Refresh = action("TBtn_Refresh", QStringLiteral("刷新"));
    TBtn_NewBatch = action("TBtn_NewBatch", QStringLiteral("批量新增"));
    TBtn_AddInsMan = action("TBtn_AddInsMan", QStringLiteral("新增"));
    TBtn_EditInsMan = action("TBtn_EditInsMan", QStringLiteral("修改"));
    TBtn_DelInsMan = action("TBtn_DelInsMan", QStringLiteral("删除"));
    TBtn_NoIns = action("TBtn_NoIns", QStringLiteral("退保"));
    TBtn_Print = action("TBtn_Print", QStringLiteral("打印"));

    auto *splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("Splitter2"));
    splitter->setChildrenCollapsible(false);
    Pnl_Left = new QWidget(splitter);
    Pnl_Left->setObjectName(QStringLiteral("Pnl_Left"));
    Pnl_Left->setMinimumWidth(NarrowestTreePanel);
    auto *left = new QVBoxLayout(Pnl_Left);
    left->setContentsMargins(0, 0, 0, 0);
    TV_Dept = new QTreeWidget(Pnl_Left);
    TV_Dept->setObjectName(QStringLiteral("TV_Dept"));
    TV_Dept->setHeaderHidden(true);
    TV_Dept->setEditTriggers(QAbstractItemView::NoEditTriggers);
    left->addWidget(TV_Dept);

    DBG_InsMan = new QTableView(splitter);
    DBG_InsMan->setObjectName(QStringLiteral("DBG_InsMan"));
    // The model reads the shared record set directly. The proxy sits between it and the view, so
    // the grid's row numbers can differ from the record set's.
    m_model = new platform::QueryTableModel(dataset(), this);
    QStringList fields;
    QStringList titles;
    for (const GridColumnDef &c : GridColumns) {
        fields.append(QString::fromLatin1(c.field));
        titles.append(QString::fromUtf8(c.title));
    }
    m_model->setColumns(fields, titles);
    m_proxy = new TintedGridProxy(QColor(225, 240, 255), this);
    m_proxy->setSourceModel(m_model);
    // Proxy column c matches GridColumns[c], because setColumns above was filled from the same
    // array in the same order.
    for (int c = 0; c < int(std::size(GridColumns)); ++c)
        m_proxy->setColumnAlignment(c, GridColumns[c].alignment);
    DBG_InsMan->setModel(m_proxy);
    DBG_InsMan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_InsMan->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_InsMan->setSelectionMode(QAbstractItemView::SingleSelection);
    DBG_InsMan->verticalHeader()->setDefaultSectionSize(22);
    DBG_InsMan->horizontalHeader()->setSectionsClickable(true);
    DBG_InsMan->horizontalHeader()->resizeSections(QHeaderView::ResizeToContents);
    m_model->followCurrentRecord(DBG_InsMan);
    // Values open to the widest of every row, names and states to those shown.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        platform::widenValueColumnsToContent(DBG_InsMan);
        platform::widenColumnsToContent(DBG_InsMan);
    });
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 920});

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    StatusHint = new QLabel(QStringLiteral("提示信息"), status);
    StatusCount = new QLabel(status);
    StatusCount->setObjectName(QStringLiteral("StatusCount"));
    // Rewrites the count from the proxy's rows whenever they change; for example, 37 rows show "
    // 投保人记录数：37".
    ListedCount = new platform::ListedCount(
        m_proxy,
        [this](const platform::ListedCount::Numbers &numbers) {
            StatusCount->setText(QStringLiteral("  投保人记录数：%1").arg(numbers.rows));
        },
        this);
    StatusError = new QLabel(status);
    status->addWidget(StatusHint);
    status->addWidget(StatusCount);
    status->addWidget(StatusError, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);
    layout->addWidget(status);

    connect(TBtn_Close, &QAction::triggered, this, &QWidget::close);
    connect(TBtn_Refresh, &QAction::triggered, this, GuardedSlot(this, &TFmInsManManage::TBtn_RefreshClick));
    connect(TBtn_NewBatch, &QAction::triggered, this, GuardedSlot(this, &TFmInsManManage::TBtn_NewBatchClick));
    connect(TBtn_AddInsMan, &QAction::triggered, this, GuardedSlot(this, &TFmInsManManage::TBtn_AddInsManClick));
    connect(TBtn_EditInsMan, &QAction::triggered, this, GuardedSlot(this, &TFmInsManManage::TBtn_EditInsManClick));
    connect(TBtn_DelInsMan, &QAction::triggered, this, GuardedSlot(this, &TFmInsManManage::TBtn_DelInsManClick));
    connect(TBtn_NoIns, &QAction::triggered, this, GuardedSlot(this, &TFmInsManManage::TBtn_NoInsClick));
    connect(TBtn_Print, &QAction::triggered, this, GuardedSlot(this, &TFmInsManManage::TBtn_PrintClick));
    // Moving the tree's current item reads that node's persons. buildTree blocks these signals
    // while it builds.
    platform::readOnCurrentItem(TV_Dept, this, [this](QTreeWidgetItem *, QTreeWidgetItem *) { TV_DeptChange(); });
    connect(DBG_InsMan, &QTableView::doubleClicked, this, GuardedSlot(this, [this] { DBG_InsManDblClick(); }));
    connect(DBG_InsMan->horizontalHeader(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFmInsManManage::DBG_InsManTitleClick));
}

// m_shown makes FormShow run on the first show only, so later shows, such as a restore, keep the
// tree and the list as they are.
void TFmInsManManage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

void TFmInsManManage::closeEvent(QCloseEvent *event)
{
    RunGuarded([this] { FormClose(); });
    QWidget::closeEvent(event);
}

// GridCaptions are read from the proxy's headers once the grid is built. Sorting by title and
// printing both use them.
void TFmInsManManage::FormShow()
{
    SortAscending = true;
    GridCaptions.clear();
    for (int c = 0; c < m_proxy->columnCount(); ++c)
        GridCaptions.append(m_proxy->headerData(c, Qt::Horizontal).toString());
    buildTree();
}

// Signals stay blocked so that building never triggers TV_DeptChange. After this, no node is
// current and nothing is listed until one is picked.
void TFmInsManManage::buildTree()
{
    const QSignalBlocker quiet(TV_Dept);
    // A read that fails keeps the tree as it was shown, "all" node and all.
    if (!DMhrms->BuildDeptTree(TV_Dept, DeptCodes) && TV_Dept->topLevelItemCount() > 0)
        return;
    // The all-persons node is added after the departments. When the build fails on an empty tree,
    // it is still added, so the tree is never left empty.
    auto *all = new QTreeWidgetItem(TV_Dept, {insurance::allPersonsNodeText()});
    setListImage(all, 0, AllPersonsImage);
    // The first top-level item always exists here, because at least the all-persons node was just
    // added.
    TV_Dept->topLevelItem(0)->setExpanded(true);
    TV_Dept->setCurrentItem(nullptr);
    TV_Dept->clearSelection();
}

// Closes both record sets and forgets the department codes and captions that the next FormShow
// builds again.
void TFmInsManManage::FormClose()
{
    DeptCodes.clear();
    GridCaptions.clear();
    dataset().close();
    DMhrms->ADOQryBusIns.close();
}

// The all-persons node is recognised by its text. Any other node lists its department subtree
// through the code found in DeptCodes.
void TFmInsManManage::TV_DeptChange()
{
    const QTreeWidgetItem *node = TV_Dept->currentItem();
    if (!node)
        return;
    platform::BusyCursor busy;
    InsuredListing next;
    next.all = node->text(0) == insurance::allPersonsNodeText();
    if (!next.all)
        next.deptCode = TDMhrms::TreeNodeCode(DeptCodes, node);
    m_listed.show(next);
    enableRowActions();
}

// The statement and its binding are changed inside openInstead. ListedCount then recounts, and the
// read always reports success.
bool TFmInsManManage::readPersons(const InsuredListing &listing)
{
    platform::RecordSet &set = dataset();
    set.openInstead([&] {
        if (!listing.all) {
            set.setSql(DeptSql);
            bindDeptSubtree(set, QStringLiteral("Dept"), listing.deptCode);
        } else {
            set.setSql(AllSql);
        }
    });
    ListedCount->read();
    return true;
}

// Until a node has been picked, nothing is recorded in m_listed, so the record set's current
// statement is run again instead. The written callback is the fallback passed to readAgainOr or
// requeryOr.
void TFmInsManManage::readAgainWhatIsListed(const std::function<void()> &written)
{
    if (m_listed.isShown())
        m_listed.readAgainOr(written);
    else
        dataset().requeryOr(written);
}

// Remembers the current node's position in the tree's pre-order walk; a negative position becomes
// 0, so the first item is chosen. After the rebuild, the item at that position is made current,
// which reads it again. If the tree is now shorter, no node is chosen.
void TFmInsManManage::TBtn_RefreshClick()
{
    const int index = std::max(TDMhrms::TreeAbsoluteIndex(TV_Dept->currentItem()), 0);
    buildTree();
    QTreeWidgetItemIterator it(TV_Dept);
    for (int i = 0; *it; ++it, ++i) {
        if (i == index) {
            TV_Dept->setCurrentItem(*it); // loads it
            return;
        }
    }
}

// Edit and delete need an open record set with rows. The stop action is worked out again from the
// current row.
void TFmInsManManage::enableRowActions()
{
    const platform::RecordSet &set = dataset();
    const bool rows = set.isActive() && !set.isEmpty();
    TBtn_EditInsMan->setEnabled(rows);
    TBtn_DelInsMan->setEnabled(rows);
    InsManAfterScroll();
}

// Remembers the current person (0 when there is none). When the dialog returns true, the list is
// read again and the record set is placed back on that person.
void TFmInsManManage::TBtn_AddInsManClick()
{
    const int standOn = currentPerson();
    if (ShowEditInsMan(this, true))
        readAgainAfterARefusal(standOn);
    enableRowActions();
}

void TFmInsManManage::TBtn_EditInsManClick()
{
    const platform::RecordSet &set = dataset();
    if (!set.isActive() || set.isEmpty() || set.eof())
        return;
    const int standOn = currentPerson();
    if (ShowEditInsMan(this, false))
        readAgainAfterARefusal(standOn);
    enableRowActions();
}

// Returns 0 when no row is current, including at either end of the record set.
int TFmInsManManage::currentPerson() const
{
    const platform::RecordSet &set = dataset();
    if (!set.isActive() || set.isEmpty() || set.eof() || set.bof())
        return 0;
    return set.asInt(QStringLiteral("iEmplyID"));
}

// placeOnPerson runs in the fallback and again after it, so the cursor is also placed after a read
// that succeeds.
void TFmInsManManage::readAgainAfterARefusal(int standOn)
{
    // Nothing of the refused save was stored: where the read fails the rows
    // stay as they were.
    readAgainWhatIsListed([&] { placeOnPerson(standOn); });
    placeOnPerson(standOn);
}

void TFmInsManManage::DBG_InsManDblClick()
{
    if (TBtn_EditInsMan->isEnabled())
        TBtn_EditInsManClick();
}

// recNo is 1-based, so record 5 is source row 4. Mapping it through the proxy gives its row as the
// grid shows it, after sorting. Returns -1 when no row is current.
int TFmInsManManage::currentGridRow() const
{
    const platform::RecordSet &set = dataset();
    if (!set.isActive() || set.isEmpty() || set.eof() || set.bof())
        return -1;
    return m_proxy->mapFromSource(m_model->index(set.recNo() - 1, 0)).row();
}

// Works the other way: a grid row is mapped to its source row, and the id is read from the record
// set's held rows. The row must be within the proxy's row count.
int TFmInsManManage::gridRowId(int row) const
{
    const int idColumn = dataset().fieldIndex(QStringLiteral("iEmplyID"));
    const int source = m_proxy->mapToSource(m_proxy->index(row, 0)).row();
    return dataset().rows()[std::size_t(source)].value(idColumn).toInt();
}

// When the person is no longer in the rows, for example after a delete, the record set stands on
// its first row instead. An empty set is left as it is.
void TFmInsManManage::placeOnPerson(int emplyId)
{
    platform::RecordSet &set = dataset();
    if (set.isEmpty())
        return;
    if (!set.locate({QStringLiteral("iEmplyID")}, {emplyId}))
        set.first();
}

// Works on the current grid row and asks before deleting. Afterwards it reads the list again and
// stands on the row that rowAfterDelete names, or on the same person.
void TFmInsManManage::TBtn_DelInsManClick()
{
    platform::RecordSet &set = dataset();
    const int row = currentGridRow();
    if (row < 0)
        return;
    // The person as the grid shows them, whose dues go with them.
    const QString number = set.asString(QStringLiteral("sInsuranceNo")).trimmed();
    // Names the person for the question: the name, then the insurance number in brackets when one
    // is stored, then what will be deleted with them.
    const QString named = set.asString(QStringLiteral("sName")).trimmed()
                          + (number.isEmpty() ? QString() : u'(' + number + u')')
                          + QStringLiteral("的投保人信息及其全部投保记录");
    if (platform::ask(QStringLiteral("确认"), platform::questionAbout(QStringLiteral("删除的记录无法恢复，请确认？"), named),
                      platform::DialogIcon::Question, platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    const int emplyId = set.asInt(QStringLiteral("iEmplyID"));
    // The row to stand on after the delete is chosen before the delete, while the row count still
    // includes the deleted person.
    const int returnRow = insurance::rowAfterDelete(row, m_proxy->rowCount());
    DBG_InsMan->setUpdatesEnabled(false);
    // Runs on every way out of this method, including a throw, so the grid always paints again and
    // the actions match the rows.
    const auto resume = qScopeGuard([this] {
        DBG_InsMan->setUpdatesEnabled(true);
        enableRowActions();
    });
    const platform::Done deleted =
        insurance::deleteInsuredPerson(DMhrms->ADOConnectionHrms, insurance::listedPerson(set));
    // A RecordChangedError notice means the stored row differs from the one shown. That refusal is
    // told in a dialog; any other failure goes to the status bar.
    const bool refused = !deleted && deleted.notice() == platform::RecordChangedError::notice();
    // A person another computer changed or deleted stays as it now stands,
    // where the list reads it again.
    const int standOn = !refused && returnRow >= 0 ? gridRowId(returnRow) : emplyId;
    if (refused)
        platform::tell(deleted.notice());
    else if (!deleted)
        StatusError->setText(QStringLiteral(" 删除错误:") + deleted.notice().text);
    // When the read fails, the fallback takes the deleted person out of the rows already held, but
    // only if the delete succeeded.
    readAgainWhatIsListed([&] {
        if (deleted)
            set.takeOutRow({emplyId});
        placeOnPerson(standOn);
    });
    placeOnPerson(standOn);
}

// A RecordChangedError from stopInsurance means nothing was stopped. The list is then read again
// as stored, and the record set stays on the same person.
void TFmInsManManage::TBtn_NoInsClick()
{
    platform::RecordSet &set = dataset();
    if (!set.isActive() || set.isEmpty() || set.eof())
        return;
    const int emplyId = set.asInt(QStringLiteral("iEmplyID"));
    try {
        insurance::stopInsurance(DMhrms->ADOConnectionHrms, emplyId);
    } catch (const platform::RecordChangedError &) {
        // Nothing stopped: the list shows the person as stored now.
        platform::tell(platform::RecordChangedError::notice());
        readAgainWhatIsListed([&] { placeOnPerson(emplyId); });
        placeOnPerson(emplyId);
        return;
    }
    // Stopped, whether or not the list could be read again.
    const auto stopped = qScopeGuard([this] { TBtn_NoIns->setEnabled(false); });
    readAgainWhatIsListed([&] {
        // When the read fails, the fallback writes the stopped state into the row already held.
        set.putInRow({emplyId}, {{QStringLiteral("sState"), insurance::stoppedState()}});
        placeOnPerson(emplyId);
    });
    placeOnPerson(emplyId);
}

void TFmInsManManage::TBtn_NewBatchClick() { ShowEditInsManBatch(this); }

// Sorting is done by the data module, which takes SortAscending, the captions, the grid, the
// record set and the clicked column.
void TFmInsManManage::DBG_InsManTitleClick(int column)
{
    DMhrms->SortQueryByColumn(SortAscending, GridCaptions, DBG_InsMan, dataset(), column);
}

// The page header names the current node, or nothing when no node is current, followed by "投保人数据".
platform::GridReportSpec TFmInsManManage::printSpec() const
{
    const QTreeWidgetItem *node = TV_Dept->currentItem();
    platform::GridReportSpec spec = gridReportOf(DBG_InsMan, GridCaptions);
    spec.pageHeader.center = (node ? node->text(0) : QString()) + QStringLiteral("投保人数据");
    spec.reportTitle = windowTitle() + QStringLiteral("[打印]");
    spec.rowNumberCaption = QStringLiteral("No");
    // Twenty-four columns: across the page, with equal margins all round.
    spec.setup = platform::PageSetup{platform::PaperSize::A4, platform::Orientation::Landscape,
                                     QMarginsF(38, 38, 38, 38)};
    return spec;
}

// m_preview is a QPointer, so it becomes null once the preview window is destroyed.
void TFmInsManManage::TBtn_PrintClick() { m_preview = platform::previewGridReport({printSpec()}, this); }

// Stop is enabled only on a current row whose state canStopInsurance accepts.
void TFmInsManManage::InsManAfterScroll()
{
    const platform::RecordSet &set = dataset();
    const bool onRow = set.isActive() && !set.isEmpty() && !set.eof() && !set.bof();
    TBtn_NoIns->setEnabled(onRow && insurance::canStopInsurance(set.asString(QStringLiteral("sState"))));
}

// Runs after each open. Columns 11 to 20, the ten social rates, are given a display precision of
// 5.
void TFmInsManManage::InsManAfterOpen()
{
    platform::RecordSet &set = dataset();
    for (int c = FirstSocialRate; c < FirstSocialRate + SocialRateCount; ++c)
        set.setDisplayPrecision(QString::fromLatin1(GridColumns[c].field), SocialRatePrecision);
}

// Closes ADOQryBusIns before each open of the person record set.
void TFmInsManManage::InsManBeforeOpen() { DMhrms->ADOQryBusIns.close(); }
