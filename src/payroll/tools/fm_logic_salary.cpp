/*
 * Builds the floor tool dialog and drives its three steps. BtnGetDataClick finds the source item's
 * column for the month handed over and fills LV_Main from loadLogicSourceValues. BtnProcessClick
 * writes each ticked row's floored value into the result column, and BtnImportClick writes those
 * results into the target item through saveItemValueTexts. The hidden labels filled by ApplyArgs
 * carry the month, batch, set and department that every query reads. m_listed remembers what the
 * list was read from, so an import can require the stored rows to still match and can reread the
 * list when they do not. The chosen items and the base are saved as DMhrms registry values and
 * restored on the first show only.
 */
#include "payroll/tools/fm_logic_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "payroll/month/salary_month_view.h"
#include "payroll/month/stored_month_row.h"
#include "payroll/salary_list_globals.h"
#include "payroll/tools/item_logic_store.h"
#include "payroll/tools/item_value_texts.h"
#include "platform/text/number_format.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/tool_bar_button.h"
#include "platform/widgets/hidden_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// Registry keys for the target item, the source item and the base. The change handlers save under
// them and FormShow reads them back.
const QString kTargetKey = QStringLiteral("salarylogicin");
const QString kSourceKey = QStringLiteral("salarylogicbs");
const QString kBaseKey = QStringLiteral("salarybsvalue");
// Shown when no base is stored or the stored text is not a whole number.
constexpr int kDefaultBase = 1500;
constexpr int kSalaryItemList = 201;
// Icon indices passed to setListImage for the two recognised sexes; rows with any other text get
// no icon.
constexpr int kImageMale = 2;
constexpr int kImageFemale = 3;
// Background of every second row. paintRows applies it again after each fill or sort.
const QColor kOddRowColour(225, 240, 255);
// Column indices in LV_Main. Column 0 holds the employee number, the check box and the employee
// id; column 1 holds the name.
constexpr int kSourceColumn = 2;
constexpr int kResultColumn = 3;

// Read-only help text for Memo_Help, walking through the three steps with a base of 1500.
const QString kHelp = QStringLiteral(
    "用途：对当前工资月份中打勾员工的某一工资项目按[基数]做最低值处理，处理结果存入另一个工资项目。\r\n"
    "例：补助按基本工资计算，但基本工资小于1500时按1500计算。先到[套帐维护]为套帐增加工资项目"
    "“补助基数”，然后：\r\n"
    "1、待处理工资项目选“基本工资”，点“获取工资数据”；\r\n"
    "2、处理基数填1500，点“处理工资”：小于1500的按1500算，大于等于1500的按实际值；\r\n"
    "3、存放处理后工资的项目选“补助基数”，点“导入工资表”。\r\n"
    "补助的公式再引用“补助基数”即可。勾选“导入后自动核算工资”则导入后重新计算当月工资。");

// The box is editable and inserts nothing, so FormShow can show an item name read from the
// registry with setEditText even when the list has no such entry. Typing does not add entries
// either.
QComboBox *itemBox(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

} // namespace

TFmlogicSalary::TFmlogicSalary(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmlogicSalary"));
    setWindowTitle(QStringLiteral("工资项目逻辑处理工具"));
    resize(820, 520);

    Lbl_SuitNo = platform::hiddenLabel(this, QStringLiteral("Lbl_SuitNo"));
    Lbl_BatchNo = platform::hiddenLabel(this, QStringLiteral("Lbl_BatchNo"));
    Lbl_Date = platform::hiddenLabel(this, QStringLiteral("Lbl_Date"));
    Lbl_DeptNo = platform::hiddenLabel(this, QStringLiteral("Lbl_DeptNo"));
    Lbl_Posit = platform::hiddenLabel(this, QStringLiteral("Lbl_Posit"));

    auto *layout = new QVBoxLayout(this);
    auto *tools = new QToolBar(this);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TBtn_Exit = platform::addToolBarButton(tools, QStringLiteral("TBtn_Exit"), QStringLiteral("退出"));
    TBtn_SelectAll = platform::addToolBarButton(tools, QStringLiteral("TBtn_SelectAll"), QStringLiteral("全选"));
    TBtn_Invert = platform::addToolBarButton(tools, QStringLiteral("TBtn_Invert"), QStringLiteral("反选"));
    layout->addWidget(tools);

    auto *body = new QHBoxLayout;
    LV_Main = new QTreeWidget(this);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("待处理[工资项目]"),
                              QStringLiteral("处理后[工资项目]")});
    LV_Main->setColumnWidth(0, 90);
    LV_Main->setColumnWidth(1, 80);
    LV_Main->setColumnWidth(2, 130);
    LV_Main->setColumnWidth(3, 130);
    LV_Main->header()->setSectionsClickable(true);
    body->addWidget(LV_Main, 1);

    auto *right = new QVBoxLayout;
    auto *step1 = new QGroupBox(QStringLiteral("1、待处理工资项目"), this);
    auto *step1Layout = new QVBoxLayout(step1);
    CbB_ItemFirst = itemBox(step1, QStringLiteral("CbB_ItemFirst"));
    Btn_GetData = new QPushButton(QStringLiteral("获取工资数据"), step1);
    Btn_GetData->setObjectName(QStringLiteral("Btn_GetData"));
    step1Layout->addWidget(CbB_ItemFirst);
    step1Layout->addWidget(Btn_GetData);
    right->addWidget(step1);

    auto *step2 = new QGroupBox(QStringLiteral("2、处理基数"), this);
    auto *step2Layout = new QVBoxLayout(step2);
    SpinEdit_Base = new QSpinBox(step2);
    SpinEdit_Base->setObjectName(QStringLiteral("SpinEdit_Base"));
    // The range is the full int range so any whole stored base can be shown. This setValue runs
    // before valueChanged is connected below, so the default is not written to the registry.
    SpinEdit_Base->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    SpinEdit_Base->setValue(kDefaultBase);
    step2Layout->addWidget(SpinEdit_Base);
    step2Layout->addWidget(new QLabel(QStringLiteral("小于[基数]按基数算"), step2));
    step2Layout->addWidget(new QLabel(QStringLiteral("大于[基数]的按实际值"), step2));
    right->addWidget(step2);

    auto *step3 = new QGroupBox(QStringLiteral("3、存放处理后工资的项目"), this);
    auto *step3Layout = new QVBoxLayout(step3);
    step3Layout->addWidget(new QLabel(QStringLiteral("（即要导入的工资项目）"), step3));
    CbB_Item = itemBox(step3, QStringLiteral("CbB_Item"));
    step3Layout->addWidget(CbB_Item);
    right->addWidget(step3);

    Btn_Process = new QPushButton(QStringLiteral("处理工资"), this);
    Btn_Process->setObjectName(QStringLiteral("Btn_Process"));
    Btn_Import = new QPushButton(QStringLiteral("导入工资表"), this);
    Btn_Import->setObjectName(QStringLiteral("Btn_Import"));
    ChB_AutoCount = new QCheckBox(QStringLiteral("导入后自动核算工资"), this);
    ChB_AutoCount->setObjectName(QStringLiteral("ChB_AutoCount"));
    right->addWidget(Btn_Process);
    right->addWidget(Btn_Import);
    right->addWidget(ChB_AutoCount);
    Memo_Help = new QPlainTextEdit(kHelp, this);
    Memo_Help->setObjectName(QStringLiteral("Memo_Help"));
    Memo_Help->setReadOnly(true);
    right->addWidget(Memo_Help, 1);
    auto *rightPanel = new QWidget(this);
    rightPanel->setLayout(right);
    rightPanel->setFixedWidth(230);
    body->addWidget(rightPanel);
    layout->addLayout(body, 1);

    // The handlers below use DMhrms without this check, so it must exist by the time the dialog is
    // shown and used.
    if (DMhrms) {
        DMhrms->InstallListInfoTip(LV_Main);
        DMhrms->FillBaseInfoCombo(CbB_ItemFirst, kSalaryItemList);
        DMhrms->FillBaseInfoCombo(CbB_Item, kSalaryItemList);
    }
    // Both boxes start with no entry selected, so their text stays empty until FormShow restores
    // it or the user picks an item.
    CbB_ItemFirst->setCurrentIndex(-1);
    CbB_Item->setCurrentIndex(-1);

    connect(TBtn_Exit, &QToolButton::clicked, this, GuardedSlot(this, &QDialog::reject));
    connect(TBtn_SelectAll, &QToolButton::clicked, this, GuardedSlot(this, &TFmlogicSalary::SelectAllClick));
    connect(TBtn_Invert, &QToolButton::clicked, this, GuardedSlot(this, &TFmlogicSalary::InvertClick));
    connect(Btn_GetData, &QPushButton::clicked, this, GuardedSlot(this, &TFmlogicSalary::BtnGetDataClick));
    connect(Btn_Process, &QPushButton::clicked, this, GuardedSlot(this, &TFmlogicSalary::BtnProcessClick));
    connect(Btn_Import, &QPushButton::clicked, this, GuardedSlot(this, &TFmlogicSalary::BtnImportClick));
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFmlogicSalary::LV_MainColumnClick));
    connect(CbB_Item, &QComboBox::currentTextChanged, this, GuardedSlot(this, [this] { CbB_ItemChange(); }));
    connect(SpinEdit_Base, &QSpinBox::valueChanged, this, GuardedSlot(this, [this] { SpinEdit_BaseChange(); }));
}

// Sets only the labels whose object name is a key in args; the others keep their text. An empty
// label makes suitNo() or batchNo() read 0, because toInt of empty text is 0.
void TFmlogicSalary::ApplyArgs(const ModuleArgs &args)
{
    for (QLabel *label : {Lbl_SuitNo, Lbl_BatchNo, Lbl_Date, Lbl_DeptNo, Lbl_Posit})
        if (args.contains(label->objectName()))
            label->setText(args.value(label->objectName()).toString());
}

void TFmlogicSalary::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs only on the first show, so showing the dialog again does not overwrite the user's
    // current choices with the registry values.
    if (!m_shown)
        FormShow();
}

void TFmlogicSalary::FormShow()
{
    m_shown = true;
    // Blocking signals keeps CbB_ItemChange and SpinEdit_BaseChange from saving the restored
    // values straight back. It also means the result column header is not retitled here.
    const QSignalBlocker blockTarget(CbB_Item);
    const QSignalBlocker blockBase(SpinEdit_Base);
    CbB_Item->setEditText(DMhrms->GetRegValue(kTargetKey));
    CbB_ItemFirst->setEditText(DMhrms->GetRegValue(kSourceKey));
    bool whole = false;
    // A stored " 1800 " trims to 1800 and is used. "abc" or "12.5" fails toInt, so 1500 is shown
    // instead.
    const int base = DMhrms->GetRegValue(kBaseKey).trimmed().toInt(&whole);
    SpinEdit_Base->setValue(whole ? base : kDefaultBase);
}

int TFmlogicSalary::suitNo() const
{
    return Lbl_SuitNo->text().toInt();
}

int TFmlogicSalary::batchNo() const
{
    return Lbl_BatchNo->text().toInt();
}

// Saves the target item on every text change, including each keystroke, and names it in the result
// column header.
void TFmlogicSalary::CbB_ItemChange()
{
    DMhrms->SetRegValue(kTargetKey, CbB_Item->currentText());
    LV_Main->headerItem()->setText(kResultColumn, QStringLiteral("要导入:") + CbB_Item->currentText());
}

void TFmlogicSalary::SpinEdit_BaseChange()
{
    // Saves the spin box's displayed text, which FormShow reads back with trimmed().toInt().
    DMhrms->SetRegValue(kBaseKey, SpinEdit_Base->text());
}

void TFmlogicSalary::BtnGetDataClick()
{
    // The busy cursor is held in an optional so it can be dropped before the modal notice. On
    // every other path it is released when the function returns.
    std::optional<platform::BusyCursor> busy;
    busy.emplace();
    const QString item = CbB_ItemFirst->currentText().trimmed();
    const int position = payroll::getItemColumnIndex(DMhrms->ADOConnectionHrms, item, Lbl_Date->text(), batchNo(),
                                                     suitNo());
    // A negative position means the month's set and batch assign no column to the typed item. The
    // user is told, and the list and registry are left unchanged.
    if (position < 0) {
        busy.reset();
        platform::notice(QStringLiteral("提醒"), QStringLiteral("不能获取工资：此工资套帐没有指定【") + item
                                                     + QStringLiteral("】") + QStringLiteral("\r")
                                                     + QStringLiteral("请您请先到[套帐维护]指定【") + item
                                                     + QStringLiteral("】工资项或重新选择！"));
        return;
    }
    // Lbl_Posit is updated even if the load below then fails.
    Lbl_Posit->setText(QString::number(position));
    if (!LoadSourceValues(Lbl_Date->text(), batchNo(), suitNo(), Lbl_DeptNo->text(), position))
        return;
    // The header is retitled and the source name saved only after a successful load.
    LV_Main->headerItem()->setText(kSourceColumn, QStringLiteral("待处理:") + item);
    DMhrms->SetRegValue(kSourceKey, item);
}

// On a DbError it beeps, shows the access error and returns false; the list and m_listed keep
// their previous contents. On success m_listed is replaced before the list is cleared, so the
// import check and sourceAsRead always refer to exactly the rows now shown.
bool TFmlogicSalary::LoadSourceValues(const QString &month, int batchNo, int suitNo, const QString &deptCode,
                                      int position)
{
    QList<payroll::LogicSourceRow> rows;
    try {
        rows = payroll::loadLogicSourceValues(DMhrms->ADOConnectionHrms, payroll::SalaryMonth{batchNo, suitNo, month},
                                              deptCode, position);
    } catch (const platform::DbError &) {
        platform::dialogs().beep();
        platform::databaseErrorBox(DbMessages::AccessError);
        return false;
    }
    m_listed = ListedSource{payroll::SalaryMonth{batchNo, suitNo, month}, deptCode, position, rows};
    LV_Main->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(rows.size());
    for (const payroll::LogicSourceRow &row : rows) {
        auto *item = new QTreeWidgetItem(
            {row.EmplyNo, row.Name, platform::formatFloat(SalaryNumberMask, row.Value), SalaryNumberMask});
        // The employee id in column 0's UserRole is the key that sourceAsRead and SaveLogicValue
        // read back for each row.
        item->setData(0, Qt::UserRole, row.EmplyId);
        // Every freshly read row starts ticked.
        item->setCheckState(0, Qt::Checked);
        item->setTextAlignment(kSourceColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setTextAlignment(kResultColumn, Qt::AlignRight | Qt::AlignVCenter);
        if (row.Sex == QStringLiteral("男"))
            setListImage(item, 0, kImageMale);
        else if (row.Sex == QStringLiteral("女"))
            setListImage(item, 0, kImageFemale);
        items.append(item);
    }
    LV_Main->addTopLevelItems(items);
    paintRows();
    return true;
}

// Stripes by on-screen position, not by data, so it must run again after each sort. Rows 1, 3, 5
// and so on get kOddRowColour; the others get the default brush.
void TFmlogicSalary::paintRows()
{
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = LV_Main->topLevelItem(r);
        const QBrush brush = r % 2 == 1 ? QBrush(kOddRowColour) : QBrush();
        for (int c = 0; c < LV_Main->columnCount(); ++c)
            item->setBackground(c, brush);
    }
}

void TFmlogicSalary::BtnProcessClick()
{
    // Only the result column changes here; nothing reaches the database until the import.
    platform::BusyCursor busy;
    ApplyBaseRule(LV_Main);
}

// Unticked rows keep whatever result text they already had, which may come from an earlier base.
// Each value is parsed back from the formatted source text. With a base of 1500, a row showing
// 1200.00 gets 1500.00, and 1800.00 stays 1800.00.
void TFmlogicSalary::ApplyBaseRule(QTreeWidget *list)
{
    const int base = SpinEdit_Base->value();
    for (int r = 0; r < list->topLevelItemCount(); ++r) {
        QTreeWidgetItem *row = list->topLevelItem(r);
        if (row->checkState(0) != Qt::Checked)
            continue;
        const QString text = row->text(kSourceColumn);
        const double value = platform::readStoredFloat(text, CbB_ItemFirst->currentText().trimmed());
        row->setText(kResultColumn, platform::formatFloat(SalaryNumberMask, payroll::applyBaseRule(value, base)));
    }
}

// Looks up the target item's column the same way BtnGetDataClick looks up the source. The cursor
// is released before SaveLogicValue, which holds its own during the write. The dialog closes with
// accept only when the save succeeded and ChB_AutoCount is ticked; otherwise it stays open.
void TFmlogicSalary::BtnImportClick()
{
    std::optional<platform::BusyCursor> busy;
    busy.emplace();
    const QString item = CbB_Item->currentText().trimmed();
    const int position = payroll::getItemColumnIndex(DMhrms->ADOConnectionHrms, item, Lbl_Date->text(), batchNo(),
                                                     suitNo());
    if (position < 0) {
        busy.reset();
        platform::notice(QStringLiteral("提醒"), QStringLiteral("不能导入：此工资套帐没有指定【") + item
                                                     + QStringLiteral("】") + QStringLiteral("\r")
                                                     + QStringLiteral("请您请先到[套帐维护]指定【") + item
                                                     + QStringLiteral("】工资项目或重新选择！"));
        return;
    }
    busy.reset();
    if (SaveLogicValue(Lbl_Date->text(), batchNo(), suitNo(), position) && ChB_AutoCount->isChecked())
        accept();
}

// Finds the listed row with the same employee id by a linear search over m_listed and pairs the
// source position with the value as read. The result is empty when nothing has been listed or the
// id is not among the listed rows.
QList<payroll::ItemAsRead> TFmlogicSalary::sourceAsRead(const QTreeWidgetItem *row) const
{
    if (!m_listed)
        return {};
    const int id = row->data(0, Qt::UserRole).toInt();
    for (const payroll::LogicSourceRow &listed : m_listed->rows)
        if (listed.EmplyId == id)
            return {{m_listed->position, listed.Value}};
    return {};
}

bool TFmlogicSalary::SaveLogicValue(const QString &month, int batchNo, int suitNo, int position)
{
    QList<payroll::ItemValueText> values;
    // Each ticked row contributes its employee id, the text now in its result column, and its
    // source value as read.
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *row = LV_Main->topLevelItem(r);
        if (row->checkState(0) == Qt::Checked)
            values.append({row->data(0, Qt::UserRole).toInt(), row->text(kResultColumn), sourceAsRead(row)});
    }
    // The results were computed from the rows listed: they are written only
    // while the month holds those rows as listed.
    payroll::ItemImportBasis basis;
    basis.intoStoredRows = true;
    if (m_listed)
        basis.checkAsStored = [listed = *m_listed] {
            payroll::requireListedAsStored(listed.rows,
                                           payroll::loadLogicSourceValues(DMhrms->ADOConnectionHrms, listed.month,
                                                                          listed.deptCode, listed.position));
        };
    QList<int> refused;
    try {
        platform::BusyCursor busy;
        refused = payroll::saveItemValueTexts(DMhrms->ADOConnectionHrms, payroll::SalaryMonth{batchNo, suitNo, month},
                                              position, values, CbB_Item->currentText().trimmed(), basis);
    } catch (const platform::RecordChangedError &) {
        platform::tell(platform::RecordChangedError::notice());
        if (m_listed)
            LoadSourceValues(m_listed->month.Date, m_listed->month.BatchNo, m_listed->month.SuitNo,
                             m_listed->deptCode, m_listed->position);
        return false;
    } catch (const platform::DbError &) {
        // Rolled back: nothing of the import stays.
        platform::databaseErrorBox(QStringLiteral("保存数据出现错误！"));
        return false;
    }
    // One error box is shown per refused row. The rows not refused count as saved, and true is
    // still returned.
    for (qsizetype i = 0; i < refused.size(); ++i)
        platform::databaseErrorBox(QStringLiteral("保存数据出现错误！"));
    return true;
}

void TFmlogicSalary::SelectAllClick()
{
    TDMhrms::CheckAllItems(LV_Main, 0);
}

void TFmlogicSalary::InvertClick()
{
    TDMhrms::InvertChecks(LV_Main, 0);
}

// ListColumnClick updates SortColumn and SortAscending and sorts the list. The header then shows
// icon 0 of ilCommon for ascending or icon 1 for descending, and the stripes are repainted for the
// new order.
void TFmlogicSalary::LV_MainColumnClick(int column)
{
    DMhrms->ListColumnClick(SortColumn, SortAscending, LV_Main, column);
    const int image = SortAscending ? 0 : 1;
    LV_Main->headerItem()->setData(column, TDMhrms::ImageIndexRole, image);
    LV_Main->headerItem()->setIcon(column, DMhrms->ilCommon.icon(image));
    paintRows();
}
