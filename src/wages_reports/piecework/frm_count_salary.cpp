/*
 * Builds the piece-rate module on the shared wage-list window. countSalaryConfig supplies the
 * table, captions, messages and flags passed to the WageModuleWindow constructor. The overrides
 * add the toolbar buttons, the batch-price panel and the record card. A batch price change runs in
 * this order: ticking ChB_ModPrice shows the row check boxes and enables the three panel buttons.
 * SBtn_ModPriceClick then reads the price, collects the checked ids and writes them through
 * UpdatePrices under a busy cursor, then relists. The two catalogue buttons open the product and
 * procedure lists as modal dialogs.
 */
#include "wages_reports/piecework/frm_count_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/tool_bar_button.h"
#include "wages_reports/piecework/count_salary_prices.h"
#include "wages_reports/piecework/frm_edt_count_salary.h"
#include "wages_reports/piecework/frm_product.h"
#include "wages_reports/piecework/frm_work_procedure.h"
#include "wages_reports/piecework/row_replacement.h"
#include "wages_reports/piecework/widgets/wage_key_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// The whole struct goes to the base constructor, so a changed text here changes what the shared
// window shows for this module. deleteQuestion ends with an open bracket, so it is only the start
// of the question text.
WageWindowConfig countSalaryConfig()
{
    WageWindowConfig c;
    c.table = &wagelist::countSalaryTable();
    c.objectName = QStringLiteral("FrmCountSalary");
    c.caption = QStringLiteral("计件工资管理");
    c.dateLabel = QStringLiteral("日期：");
    c.statName = QStringLiteral("Tbtn_Stat");
    c.hintText = QStringLiteral("提示信息：");
    c.menuNew = QStringLiteral("新增计件工资单");
    c.menuEdit = QStringLiteral("编辑计件工资单");
    c.menuDelete = QStringLiteral("删除计件工资");
    c.menuPrint = QStringLiteral("计件工资文本报表打印");
    c.menuExcel = QStringLiteral("计件工资导为Excel");
    c.separatorBeforeExcel = true;
    c.noDepartment = QStringLiteral("您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息");
    c.beepOnListError = false;
    c.refuseEmptySearch = true;
    c.deleteRefusal = QStringLiteral("请选择要删除的计件工资！");
    c.deleteQuestion = QStringLiteral("是否真要删除?生产单号[");
    c.numberColumn = 3;
    c.newCaption = QStringLiteral("新增员工计件工资");
    c.editCaption = QStringLiteral("编辑计件工资");
    c.exportRefusal = QStringLiteral("列表中没有计件工资数据！");
    c.printMiddle = QStringLiteral(" 人员 ");
    c.printKind = QStringLiteral(" 计件工资  共计");
    c.exportKind = QStringLiteral(" 计件工资");
    c.statisticsKind = 12;
    c.sumRowKey = -1;
    return c;
}

// The unique_ptr deletes the list when runModal returns, and QPointer then nulls the global by
// itself. The global is set before the modal run, so other code can reach the open list. OK is
// disabled, so from here the list cannot be accepted the way the card's selectors accept it.
template <typename Catalogue>
void runMaintenance(QWidget *owner, QPointer<Catalogue> &global)
{
    auto list = std::make_unique<Catalogue>(owner);
    global = list.get();
    list->BBtn_OK->setEnabled(false);
    platform::dialogs().runModal(*list);
}

} // namespace

// The buttons connected below stay null until addModuleButtons and addLeftBottomControls have
// created them, so every connect must follow buildWindow. CbB_sPoint is connected without a guard,
// and it resets the price box's rule to the window's current Mask.
TFrmCountSalary::TFrmCountSalary(QWidget *parent) : WageModuleWindow(countSalaryConfig(), parent)
{
    buildWindow();
    connect(TBtn_New, &QToolButton::clicked, this, GuardedSlot(this, [this] { NewClick(); }));
    connect(ToolButton1, &QToolButton::clicked, this, GuardedSlot(this, &TFrmCountSalary::ToolButton1Click));
    connect(ToolButton2, &QToolButton::clicked, this, GuardedSlot(this, &TFrmCountSalary::ToolButton2Click));
    connect(ChB_ModPrice, &QCheckBox::clicked, this, GuardedSlot(this, [this] { ChB_ModPriceClick(); }));
    connect(SBtn_ModPrice, &QToolButton::clicked, this, GuardedSlot(this, &TFrmCountSalary::SBtn_ModPriceClick));
    connect(SBtn_SelectAll, &QToolButton::clicked, this, GuardedSlot(this, &TFrmCountSalary::SBtn_SelectAllClick));
    connect(SBtn_UnSelectAll, &QToolButton::clicked, this,
            GuardedSlot(this, &TFrmCountSalary::SBtn_UnSelectAllClick));
    // The empty price box is refilled with the mask the window has now.
    connect(CbB_sPoint, &QComboBox::currentTextChanged, this,
            [this] { m_priceKeys->setRule(piecework::WageKeyRule::amount(Mask)); });
}

// These three buttons are created here, and the constructor connects them after buildWindow.
void TFrmCountSalary::addModuleButtons(QToolBar *bar)
{
    TBtn_New = toolButton(bar, QStringLiteral("TBtn_New"), QStringLiteral("新增"));
    ToolButton1 = toolButton(bar, QStringLiteral("ToolButton1"), QStringLiteral(" 产品维护"));
    ToolButton2 = toolButton(bar, QStringLiteral("ToolButton2"), QStringLiteral(" 工序维护"));
}

// This is the batch-price panel. Row 0 holds the check box across three columns, row 1 holds the
// label, price box and apply button, and row 2 holds the two tick buttons under columns 1–2. Only
// column 1, the price box, stretches. m_priceKeys is kept so that a change of the decimal mask can
// replace the box's rule later.
void TFrmCountSalary::addLeftBottomControls(QWidget *panel, QVBoxLayout *layout)
{
    ChB_ModPrice = new QCheckBox(QStringLiteral("批量修改单价"), panel);
    ChB_ModPrice->setObjectName(QStringLiteral("ChB_ModPrice"));
    Edt_Price = new QLineEdit(QStringLiteral("0.0"), panel);
    Edt_Price->setObjectName(QStringLiteral("Edt_Price"));
    m_priceKeys = WageKeyFilter::install(Edt_Price, piecework::WageKeyRule::amount(Mask));
    SBtn_ModPrice = platform::makeToolButton(panel, QStringLiteral("SBtn_ModPrice"), QStringLiteral("修改单价"));
    SBtn_ModPrice->setToolTip(QStringLiteral("请先在右面列表中对要修改的记录打勾"));
    SBtn_SelectAll = platform::makeToolButton(panel, QStringLiteral("SBtn_SelectAll"), QStringLiteral("全选"));
    SBtn_UnSelectAll = platform::makeToolButton(panel, QStringLiteral("SBtn_UnSelectAll"), QStringLiteral("反选"));
    // All three buttons start disabled, and only ChB_ModPriceClick enables them, together with the
    // row check boxes.
    for (QToolButton *b : {SBtn_ModPrice, SBtn_SelectAll, SBtn_UnSelectAll})
        b->setEnabled(false);

    auto *grid = new QGridLayout;
    grid->addWidget(ChB_ModPrice, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("单价："), panel), 1, 0);
    grid->addWidget(Edt_Price, 1, 1);
    grid->addWidget(SBtn_ModPrice, 1, 2);
    auto *checks = new QHBoxLayout;
    checks->addWidget(SBtn_SelectAll);
    checks->addWidget(SBtn_UnSelectAll);
    checks->addStretch(1);
    grid->addLayout(checks, 2, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
}

// The card goes through the global FrmEdtCountSalary pointer, so that other code can reach the
// open card.
WageModuleWindow::CardWrites TFrmCountSalary::runCard(const QString &caption, int id)
{
    return runCardOf(FrmEdtCountSalary, caption, id);
}

void TFrmCountSalary::ToolButton1Click() { runMaintenance(this, FrmProduct); }

void TFrmCountSalary::ToolButton2Click() { runMaintenance(this, FrmWorkProcedure); }

// Turning the mode on also ticks every row at once. Turning it off hides the boxes and disables
// the buttons, but leaves the tick states as they are.
void TFrmCountSalary::ChB_ModPriceClick()
{
    const bool on = ChB_ModPrice->isChecked();
    showCheckBoxes(on);
    SBtn_ModPrice->setEnabled(on);
    SBtn_SelectAll->setEnabled(on);
    SBtn_UnSelectAll->setEnabled(on);
    if (on)
        SBtn_SelectAllClick();
}

// It does nothing on an empty list or while the check boxes are hidden. After the bulk tick it
// clears the sum row's tick again; checkedIds skips that row in any case.
void TFrmCountSalary::SBtn_SelectAllClick()
{
    if (LV_Main->topLevelItemCount() == 0 || !checkBoxesShown())
        return;
    DMhrms->CheckAllItems(LV_Main, 0);
    clearSumRowCheck();
}

// It has the same preconditions as select-all, and it flips each row's tick. The sum row's tick is
// cleared afterwards, so inverting never selects it.
void TFrmCountSalary::SBtn_UnSelectAllClick()
{
    if (LV_Main->topLevelItemCount() == 0 || !checkBoxesShown())
        return;
    DMhrms->InvertChecks(LV_Main, 0);
    clearSumRowCheck();
}

// A row counts only when it is not the sum row, its key is above 0, it holds a check state at all
// (it has a check box) and it is checked. Example: rows with keys 5 (ticked), 7 (unticked) and the
// sum row (ticked) give {5}.
QList<int> TFrmCountSalary::checkedIds() const
{
    QList<int> ids;
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = LV_Main->topLevelItem(r);
        const int id = item->data(0, Qt::UserRole).toInt();
        if (!isSumRow(item) && id > 0 && item->data(0, Qt::CheckStateRole).isValid()
            && item->checkState(0) == Qt::Checked)
            ids << id;
    }
    return ids;
}

// What the listing shows is asked before the write. The callback passed to piecework::updatePrices
// receives the stored ids and turns them into listed rows through platform::askListed.
// noteListedWrites then pairs the written records with those rows. It returns nullopt when
// platform::succeeded rejects the outcome.
std::optional<QList<wagelist::StoredRecord>> TFrmCountSalary::UpdatePrices(const QList<int> &ids, long double price)
{
    const wagelist::ListedRecords ask = askWhatIsListed();
    QList<wagelist::WageRow> listed;
    const auto written = piecework::updatePrices(DMhrms->ADOConnectionHrms, ids, price,
                                                 [&](const QList<int> &stored) { listed = platform::askListed(ask, stored); });
    if (!platform::succeeded(written))
        return std::nullopt;
    QList<wagelist::StoredRecord> stored;
    platform::noteListedWrites(stored, *written, listed);
    return stored;
}

// An empty box counts as "0.0", so applying with a blank price sets every ticked record to 0. The
// list is read again even after a failed write, with no stored records. The success notice shows
// only when UpdatePrices returned a value, even an empty one.
void TFrmCountSalary::SBtn_ModPriceClick()
{
    QString text = Edt_Price->text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0.0");
    const double price = piecework::numberFromText(text, piecework::PriceItem);
    if (LV_Main->topLevelItemCount() == 0 || !checkBoxesShown())
        return;
    std::optional<QList<wagelist::StoredRecord>> written;
    {
        // The block ends the busy cursor before relisting and before the notice appears.
        platform::BusyCursor busy;
        written = UpdatePrices(checkedIds(), price);
    }
    readAgainWhatIsListed({}, written.value_or(QList<wagelist::StoredRecord>()));
    if (written)
        platform::notice(QStringLiteral("提示"), QStringLiteral("批量修改单价成功！"));
}
