/*
 * Builds the custom salary print dialog: LV_Main lists the rows that may be printed, each checked
 * at first, and the side controls hold the page, font and text settings. Stored settings are
 * loaded over the designed defaults at construction. FormShow fills the rows from LayoutMode and,
 * when ItemSql is set, from the salary items of that month, while LVSalaryTable previews column
 * widths the user can drag. applyArgs must run before FormShow, because it sets LayoutMode and
 * ItemSql and marks the rows for refilling. An accepted dialog is read through dialogSettings, and
 * WriteSettings stores the settings only when asked.
 */
#include "wages_reports/report/fm_salary_print_set.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/options/salary_print_settings.h"
#include "payroll/salary_list_globals.h"
#include "payroll/widgets/number_mask_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// The name the window factory is registered under.
const QString kClassName = QStringLiteral("TFmSalaryPrintSet");
const QString kCaption = QStringLiteral("自定义工资打印");
// Upper bound of every spin box.
constexpr int kSpinMaximum = 9999;
// Width of LVSalaryTable's first column, which holds the row captions.
constexpr int kNameColumnWidth = 58;
// Colour value 15134463 of the designed form: red FF, green EE, blue E6.
const QColor kOddRowColour(0xFF, 0xEE, 0xE6);

// Shows the wait cursor for its own lifetime; Qt stacks override cursors, so each nested instance
// restores only its own.
class HourglassCursor {
public:
    HourglassCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourglassCursor() { QGuiApplication::restoreOverrideCursor(); }
    HourglassCursor(const HourglassCursor &) = delete;
    HourglassCursor &operator=(const HourglassCursor &) = delete;
};

// The nine employee rows of layout mode 1: caption and field.
const std::pair<const char16_t *, const char16_t *> kFixedEmployeeRows[] = {
    {u"性别", u"sSex"},       {u"部门", u"sDept"},        {u"职务", u"sTitle"},
    {u"职称", u"sTechTitle"}, {u"银行卡", u"sBankName"},  {u"账号", u"sBankNo"},
    {u"身份证号", u"sIDCard"}, {u"社保号", u"sInsuranceNo"}, {u"备注说明", u"sServer5"},
};

// Each spin box ranges from the given minimum to kSpinMaximum.
QSpinBox *spin(QWidget *parent, const QString &name, int minimum, int value)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, kSpinMaximum);
    box->setValue(value);
    return box;
}

// An index of -1 leaves the box with nothing picked.
QComboBox *pickList(QWidget *parent, const QString &name, const QStringList &items, int index)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setCurrentIndex(index);
    return box;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // autoDefault is off, so a button that takes focus does not become the default; only
    // BitBtn_Save is set as the default.
    b->setAutoDefault(false);
    return b;
}

QCheckBox *checkBox(QWidget *parent, const QString &name, const QString &caption, bool checked)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

} // namespace

TFmSalaryPrintSet::TFmSalaryPrintSet(QWidget *parent) : QDialog(parent)
{
    // The hourglass covers the whole construction, including the settings read at its end.
    const HourglassCursor hourglass;
    setObjectName(QStringLiteral("FmSalaryPrintSet"));
    setWindowTitle(kCaption);
    // Default-constructed settings give the designed values the controls start with; ReadSettings
    // then puts the stored values over them.
    const payroll::SalaryPrintSettings designed;

    LV_Main = new QTreeWidget(this);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setColumnCount(4);
    LV_Main->setHeaderLabels({QStringLiteral("打印(打钩的打印)"), QString(), QString(), QString()});
    LV_Main->setColumnWidth(CaptionColumn, 168);
    // Field, total and width are kept per row but hidden; only the caption with its check box
    // shows.
    for (const int c : {FieldColumn, TotalColumn, WidthColumn})
        LV_Main->setColumnHidden(c, true);
    LV_Main->setRootIsDecorated(false);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SBtn_SelectAll = button(this, QStringLiteral("SBtn_SelectAll"), QStringLiteral("全选"));
    SBtn_ReSelectAll = button(this, QStringLiteral("SBtn_ReSelectAll"), QStringLiteral("反选"));

    SE_P_sItemwidth = spin(this, QStringLiteral("SE_P_sItemwidth"), 0, designed.itemWidth);
    SE_P_sItemHeight = spin(this, QStringLiteral("SE_P_sItemHeight"), 0, designed.rowHeight);
    // At least two items per line.
    SE_P_sItemNewline = spin(this, QStringLiteral("SE_P_sItemNewline"), 2, designed.itemsPerLine);
    SE_P_sItemFont = spin(this, QStringLiteral("SE_P_sItemFont"), 0, designed.fontSize);
    SE_Space = spin(this, QStringLiteral("SE_Space"), 0, designed.spacing);
    Edt_Point = payroll::createNumberMaskBox(this, QStringLiteral("Edt_Point"),
                                             {QStringLiteral("0.00"), QStringLiteral("0.0"), QStringLiteral("0")});
    Edt_Point->setEditText(designed.numberMask);
    Edt_P_Title = new QLineEdit(this);
    Edt_P_Title->setObjectName(QStringLiteral("Edt_P_Title"));
    ChB_P_Sign = checkBox(this, QStringLiteral("ChB_P_Sign"), QStringLiteral("打印签名列"), true);
    Edt_P_TitleCM = new QLineEdit(designed.title, this);
    Edt_P_TitleCM->setObjectName(QStringLiteral("Edt_P_TitleCM"));
    // The footer starts from the dialog footer default rather than from designed.
    Edt_P_ButtomCM = new QLineEdit(payroll::SalaryPrintSettings::defaultDialogFooter(), this);
    Edt_P_ButtomCM->setObjectName(QStringLiteral("Edt_P_ButtomCM"));
    CbB_PaperSize = pickList(this, QStringLiteral("CbB_PaperSize"),
                             {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("B4")}, 0);
    CbB_PageOrie = pickList(this, QStringLiteral("CbB_PageOrie"),
                            {QStringLiteral("纸张横向"), QStringLiteral("纸张纵向")}, 0);
    // No sort field or direction is picked until the settings are loaded.
    CbB_CondText = pickList(this, QStringLiteral("CbB_CondText"),
                            {QStringLiteral("员工姓名"), QStringLiteral("员工编号"), QStringLiteral("员工部门"),
                             QStringLiteral("在职状况")},
                            -1);
    CbB_Desc = pickList(this, QStringLiteral("CbB_Desc"), {QStringLiteral("升序"), QStringLiteral("降序")}, -1);
    SBtn_BackToPrint = button(this, QStringLiteral("SBtn_BackToPrint"), QStringLiteral("使用默认设置"));
    BitBtn_SavePrSet = button(this, QStringLiteral("BitBtn_SavePrSet"), QStringLiteral("保存设置"));
    ChB_SysSalaryPrint =
        checkBox(this, QStringLiteral("ChB_SysSalaryPrint"), QStringLiteral("下次使用自定义打印设置功能"), true);
    ChB_ItemWidthByCust = checkBox(this, QStringLiteral("ChB_ItemWidthByCust"),
                                   QStringLiteral("启用[表格式打印工资单]自调整打印工资项目宽度;鼠标拖动即可调整"), true);
    SBtn_RushItemRush = button(this, QStringLiteral("SBtn_RushItemRush"), QStringLiteral("刷新项目宽度设置"));
    LVSalaryTable = new QTableWidget(this);
    LVSalaryTable->setObjectName(QStringLiteral("LVSalaryTable"));
    LVSalaryTable->setShowGrid(true);
    LVSalaryTable->verticalHeader()->hide();
    LVSalaryTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    LVSalaryTable->horizontalHeader()->setMinimumSectionSize(1);
    LVSalaryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVSalaryTable->setFixedHeight(64);
    BitBtn_Save = button(this, QStringLiteral("BitBtn_Save"), QStringLiteral("确定"));
    BitBtn_Save->setDefault(true);
    BitBtn_Close = button(this, QStringLiteral("BitBtn_Close"), QStringLiteral("取消"));

    // The rows to print on the left, the settings on the right, the width
    // preview below them.
    auto *rowsBox = new QVBoxLayout;
    rowsBox->addWidget(new QLabel(QStringLiteral("工资打印项目设置："), this));
    rowsBox->addWidget(LV_Main, 1);
    auto *selection = new QHBoxLayout;
    selection->addWidget(SBtn_SelectAll);
    selection->addWidget(SBtn_ReSelectAll);
    rowsBox->addLayout(selection);

    auto *grid = new QGridLayout;
    int row = 0;
    const auto pair = [this, grid](int r, int column, const QString &caption, QWidget *control) {
        grid->addWidget(new QLabel(caption, this), r, column);
        grid->addWidget(control, r, column + 1);
    };
    pair(row, 0, QStringLiteral("打印工资项目宽度"), SE_P_sItemwidth);
    pair(row++, 2, QStringLiteral("列表行高"), SE_P_sItemHeight);
    pair(row, 0, QStringLiteral("[工资条]自动换行数"), SE_P_sItemNewline);
    pair(row++, 2, QStringLiteral("字体大小"), SE_P_sItemFont);
    pair(row, 0, QStringLiteral("[工资条]打印条间距"), SE_Space);
    pair(row++, 2, QStringLiteral("小数位数"), Edt_Point);
    pair(row, 0, QStringLiteral("[工资单/条]打印纸张"), CbB_PaperSize);
    pair(row++, 2, QStringLiteral("横纵"), CbB_PageOrie);
    pair(row, 0, QStringLiteral("工资打印排序按"), CbB_CondText);
    // The sort direction spans two columns beside the sort field.
    grid->addWidget(CbB_Desc, row++, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("标题：[工资单]标题"), this), row++, 0, 1, 4);
    grid->addWidget(Edt_P_Title, row, 0, 1, 3);
    grid->addWidget(ChB_P_Sign, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("页眉:[工资单]标题制表人内容"), this), row++, 0, 1, 4);
    grid->addWidget(Edt_P_TitleCM, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("页脚:[工资单]标题制表人内容"), this), row++, 0, 1, 4);
    grid->addWidget(Edt_P_ButtomCM, row++, 0, 1, 4);
    auto *storeButtons = new QHBoxLayout;
    storeButtons->addWidget(SBtn_BackToPrint);
    storeButtons->addWidget(BitBtn_SavePrSet);
    storeButtons->addStretch(1);
    grid->addLayout(storeButtons, row++, 0, 1, 4);
    // The stretch below takes the spare height and keeps the controls at the top.
    grid->setRowStretch(row, 1);

    auto *top = new QHBoxLayout;
    top->addLayout(rowsBox);
    top->addLayout(grid, 1);

    auto *widthBar = new QHBoxLayout;
    widthBar->addWidget(ChB_ItemWidthByCust, 1);
    widthBar->addWidget(SBtn_RushItemRush);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ChB_SysSalaryPrint);
    bottom->addStretch(1);
    bottom->addWidget(BitBtn_Save);
    bottom->addWidget(BitBtn_Close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(widthBar);
    layout->addWidget(LVSalaryTable);
    layout->addLayout(bottom);

    const QList<QWidget *> tabOrder{LV_Main,          SBtn_SelectAll,   SBtn_ReSelectAll,    SE_P_sItemwidth,
                                    SE_P_sItemHeight, SE_P_sItemNewline, SE_P_sItemFont,     SE_Space,
                                    Edt_Point,        CbB_PaperSize,    CbB_PageOrie,        CbB_CondText,
                                    CbB_Desc,         Edt_P_Title,      ChB_P_Sign,          Edt_P_TitleCM,
                                    Edt_P_ButtomCM,   SBtn_BackToPrint, BitBtn_SavePrSet,    ChB_ItemWidthByCust,
                                    SBtn_RushItemRush, LVSalaryTable,   ChB_SysSalaryPrint,  BitBtn_Save,
                                    BitBtn_Close};
    // Chains each widget to the next one in the list.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(SBtn_SelectAll, &QPushButton::clicked, this, GuardedSlot(this, &TFmSalaryPrintSet::SBtn_SelectAllClick));
    connect(SBtn_ReSelectAll, &QPushButton::clicked, this,
            GuardedSlot(this, &TFmSalaryPrintSet::SBtn_ReSelectAllClick));
    connect(BitBtn_Save, &QPushButton::clicked, this, GuardedSlot(this, &TFmSalaryPrintSet::BitBtn_SaveClick));
    connect(BitBtn_Close, &QPushButton::clicked, this, GuardedSlot(this, &TFmSalaryPrintSet::BitBtn_CloseClick));
    connect(SBtn_BackToPrint, &QPushButton::clicked, this,
            GuardedSlot(this, &TFmSalaryPrintSet::SBtn_BackToPrintClick));
    connect(BitBtn_SavePrSet, &QPushButton::clicked, this,
            GuardedSlot(this, &TFmSalaryPrintSet::BitBtn_SavePrSetClick));
    // A click, not a change: loading the settings writes nothing.
    connect(ChB_SysSalaryPrint, &QCheckBox::clicked, this,
            GuardedSlot(this, &TFmSalaryPrintSet::ChB_SysSalaryPrintClick));
    connect(ChB_ItemWidthByCust, &QCheckBox::clicked, this,
            GuardedSlot(this, &TFmSalaryPrintSet::ChB_ItemWidthByCustClick));
    connect(SBtn_RushItemRush, &QPushButton::clicked, this,
            GuardedSlot(this, &TFmSalaryPrintSet::SBtn_RushItemRushClick));

    resize(573, 449);
    // Must come after all controls exist, because it reads them as defaults and writes the stored
    // values back into them.
    ReadSettings();
}

void TFmSalaryPrintSet::applyArgs(const ModuleArgs &args)
{
    // Defaults to 0; any mode other than 1 lists SalaryListEmCols in FormShow.
    LayoutMode = args.value(QStringLiteral("LayoutMode"), 0).toInt();
    const QVariant month = args.value(QStringLiteral("ItemSql"));
    // A missing or unconvertible ItemSql clears the month, so FormShow then adds no salary items.
    if (month.canConvert<payroll::SalaryMonth>())
        ItemSql = month.value<payroll::SalaryMonth>();
    else
        ItemSql.reset();
    // The title changes only when one is given; otherwise the edit keeps what it holds.
    if (args.contains(QStringLiteral("Title")))
        Edt_P_Title->setText(args.value(QStringLiteral("Title")).toString());
    // Makes the next show refill the rows for the new arguments.
    m_filled = false;
}

void TFmSalaryPrintSet::ReadSettings()
{
    payroll::SalaryPrintSettings s;
    // The controls' current values go in first, so loadPrintSettings has them for anything it
    // keeps.
    s.itemWidth = SE_P_sItemwidth->value();
    s.rowHeight = SE_P_sItemHeight->value();
    s.itemsPerLine = SE_P_sItemNewline->value();
    s.fontSize = SE_P_sItemFont->value();
    s.pageOrientation = CbB_PageOrie->currentIndex();
    s.title = Edt_P_TitleCM->text();
    s.spacing = SE_Space->value();
    s.useItemSettings = ChB_SysSalaryPrint->isChecked();
    s.numberMask = Edt_Point->currentText();
    s.footerText = Edt_P_ButtomCM->text();
    s.sortField = CbB_CondText->currentIndex();
    s.sortDirection = CbB_Desc->currentIndex();
    // A stored number that is none leaves the designed value; saving repairs it.
    payroll::loadPrintSettings(s, payroll::BadStoredNumber::KeepShown);
    SE_P_sItemwidth->setValue(s.itemWidth);
    SE_P_sItemHeight->setValue(s.rowHeight);
    SE_P_sItemNewline->setValue(s.itemsPerLine);
    SE_P_sItemFont->setValue(s.fontSize);
    // An index outside the box's items is turned into -1: a stored 5 with two orientations leaves
    // the box with nothing picked.
    CbB_PageOrie->setCurrentIndex(s.pageOrientation >= 0 && s.pageOrientation < CbB_PageOrie->count()
                                      ? s.pageOrientation
                                      : -1);
    Edt_P_TitleCM->setText(s.title);
    SE_Space->setValue(s.spacing);
    ChB_SysSalaryPrint->setChecked(s.useItemSettings);
    Edt_Point->setEditText(s.numberMask);
    Edt_P_ButtomCM->setText(s.footerText);
    CbB_CondText->setCurrentIndex(s.sortField >= 0 && s.sortField < CbB_CondText->count() ? s.sortField : -1);
    CbB_Desc->setCurrentIndex(s.sortDirection >= 0 && s.sortDirection < CbB_Desc->count() ? s.sortDirection : -1);
}

void TFmSalaryPrintSet::WriteSettings()
{
    const HourglassCursor hourglass;
    // A blank mask is stored as "0.00" and shown that way in the box.
    if (Edt_Point->currentText().trimmed().isEmpty())
        Edt_Point->setEditText(QStringLiteral("0.00"));
    payroll::SalaryPrintSettings s;
    s.itemWidth = SE_P_sItemwidth->value();
    s.rowHeight = SE_P_sItemHeight->value();
    s.itemsPerLine = SE_P_sItemNewline->value();
    s.fontSize = SE_P_sItemFont->value();
    s.pageOrientation = CbB_PageOrie->currentIndex();
    s.title = Edt_P_TitleCM->text();
    s.spacing = SE_Space->value();
    s.useItemSettings = ChB_SysSalaryPrint->isChecked();
    s.numberMask = Edt_Point->currentText();
    s.footerText = Edt_P_ButtomCM->text();
    s.sortField = CbB_CondText->currentIndex();
    s.sortDirection = CbB_Desc->currentIndex();
    // Every scope is written.
    payroll::savePrintSettings(s, payroll::PrintSettingsScope::All);
}

void TFmSalaryPrintSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Rows are refilled only after applyArgs has cleared m_filled; FormShow sets it again.
    if (!m_filled)
        FormShow();
}

void TFmSalaryPrintSet::addRow(const QString &caption, const QString &field, const QString &total)
{
    auto *item = new QTreeWidgetItem(LV_Main);
    item->setText(CaptionColumn, caption);
    item->setText(FieldColumn, field);
    item->setText(TotalColumn, total);
    // Each new row starts at the current item width, the same value LVSalaryTable's preview starts
    // from.
    item->setText(WidthColumn, QString::number(SE_P_sItemwidth->value()));
    item->setCheckState(CaptionColumn, Qt::Checked);
    // Rows 1, 3, 5 and so on get kOddRowColour in every column. The parity is taken at insertion,
    // so it is right only while rows are added in order after a clear.
    if (LV_Main->indexOfTopLevelItem(item) % 2 == 1)
        for (int c = 0; c < LV_Main->columnCount(); ++c)
            item->setBackground(c, kOddRowColour);
}

void TFmSalaryPrintSet::FormShow()
{
    // Set at once; showEvent will not fill again until applyArgs clears it.
    m_filled = true;
    QList<payroll::SalaryMonthItem> items;
    if (ItemSql)
        items = payroll::loadSalaryMonthItems(DMhrms->ADOConnectionHrms, *ItemSql);
    LV_Main->setUpdatesEnabled(false);
    // Updates come back on at any exit, including a throw.
    const auto updates = qScopeGuard([this] { LV_Main->setUpdatesEnabled(true); });
    LV_Main->clear();
    if (LayoutMode == 1) {
        // Layout mode 1 lists the nine fixed employee rows; any other mode lists the salary list's
        // columns that have a non-blank caption.
        for (const auto &[caption, field] : kFixedEmployeeRows)
            addRow(QString::fromUtf16(caption), QString::fromUtf16(field), QString());
    } else {
        for (const payroll::ListEmColumn &column : SalaryListEmCols)
            if (!column.Caption.trimmed().isEmpty())
                addRow(column.Caption, column.Field, QString());
    }
    // Salary items follow, each with the field of its 1-based position and a sum as total: the
    // third item gets itemColumnName(3) and "Sum(" + itemColumnName(3) + ")".
    for (int k = 1; k <= int(items.size()); ++k)
        addRow(items.at(k - 1).ItemsName, payroll::itemColumnName(k),
               QStringLiteral("Sum(") + payroll::itemColumnName(k) + QLatin1Char(')'));
    // The width preview is built only when custom widths are on.
    if (ChB_ItemWidthByCust->isChecked()) {
        const HourglassCursor hourglass;
        FillWidthRow();
    }
}

void TFmSalaryPrintSet::FillWidthRow()
{
    QFont font = LVSalaryTable->font();
    // A font size of 0 keeps the table's own size.
    if (SE_P_sItemFont->value() > 0)
        font.setPointSize(SE_P_sItemFont->value());
    LVSalaryTable->setFont(font);
    LVSalaryTable->clear();
    const int rows = LV_Main->topLevelItemCount();
    LVSalaryTable->setRowCount(1);
    // One column per listed row after the caption column, so column n+1 stands for row n of
    // LV_Main.
    LVSalaryTable->setColumnCount(rows + 1);
    QStringList captions{QStringLiteral("[名称]")};
    for (int n = 0; n < rows; ++n)
        captions << LV_Main->topLevelItem(n)->text(CaptionColumn);
    LVSalaryTable->setHorizontalHeaderLabels(captions);
    LVSalaryTable->setColumnWidth(0, kNameColumnWidth);
    LVSalaryTable->setItem(0, 0, new QTableWidgetItem(QStringLiteral("[宽度]")));
    // Every column starts at the same width, and the user then drags them.
    const int width = SE_P_sItemwidth->value();
    for (int n = 0; n < rows; ++n) {
        LVSalaryTable->setColumnWidth(n + 1, width);
        LVSalaryTable->setItem(0, n + 1, new QTableWidgetItem(QString::number(width)));
    }
}

void TFmSalaryPrintSet::SBtn_RushItemRushClick()
{
    // Uses the same font rule as FillWidthRow.
    QFont font = LVSalaryTable->font();
    if (SE_P_sItemFont->value() > 0)
        font.setPointSize(SE_P_sItemFont->value());
    LVSalaryTable->setFont(font);
    // Takes only the widths both sides have: with 10 rows but a preview built for 8, only the
    // first 8 widths are read.
    const int rows = std::min(LV_Main->topLevelItemCount(), LVSalaryTable->columnCount() - 1);
    // Nothing can be read before FillWidthRow has built the row.
    if (LVSalaryTable->rowCount() < 1)
        return;
    for (int n = 0; n < rows; ++n) {
        const QString width = QString::number(LVSalaryTable->columnWidth(n + 1));
        LVSalaryTable->setItem(0, n + 1, new QTableWidgetItem(width));
        // The dragged width becomes the row's width, which dialogSettings passes on.
        LV_Main->topLevelItem(n)->setText(WidthColumn, width);
    }
}

void TFmSalaryPrintSet::SBtn_SelectAllClick()
{
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r)
        LV_Main->topLevelItem(r)->setCheckState(CaptionColumn, Qt::Checked);
}

void TFmSalaryPrintSet::SBtn_ReSelectAllClick()
{
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = LV_Main->topLevelItem(r);
        // Inverts each row's check; a partly checked row becomes checked.
        item->setCheckState(CaptionColumn, item->checkState(CaptionColumn) == Qt::Checked ? Qt::Unchecked
                                                                                          : Qt::Checked);
    }
}

void TFmSalaryPrintSet::BitBtn_SaveClick()
{
    // Dragged widths are taken in before the dialog can close.
    if (ChB_ItemWidthByCust->isChecked())
        SBtn_RushItemRushClick();
    // Accepts at the first checked row; with none checked, the error is shown and the dialog stays
    // open.
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r)
        if (LV_Main->topLevelItem(r)->checkState(CaptionColumn) == Qt::Checked) {
            accept();
            return;
        }
    platform::notice(QStringLiteral("错误！"), QStringLiteral("您必须选择一个工资项目才能用于打印!"),
                     platform::DialogIcon::Error);
}

void TFmSalaryPrintSet::BitBtn_CloseClick() { reject(); }

void TFmSalaryPrintSet::SBtn_BackToPrintClick()
{
    // Only these controls go back to the designed values; the mask, paper, sort, title, footer and
    // check boxes stay as they are.
    const payroll::SalaryPrintSettings defaults;
    SE_P_sItemwidth->setValue(defaults.itemWidth);
    SE_P_sItemHeight->setValue(defaults.rowHeight);
    SE_P_sItemNewline->setValue(defaults.itemsPerLine);
    SE_P_sItemFont->setValue(defaults.fontSize);
    // The orientation goes to the first entry.
    CbB_PageOrie->setCurrentIndex(0);
    Edt_P_TitleCM->setText(defaults.title);
    // Slips of more than one line need room between them.
    SE_Space->setValue(LV_Main->topLevelItemCount() > 16 ? 55 : defaults.spacing);
}

void TFmSalaryPrintSet::BitBtn_SavePrSetClick() { WriteSettings(); }

// Written at once on each click, apart from WriteSettings.
void TFmSalaryPrintSet::ChB_SysSalaryPrintClick() { payroll::setCustomPrintWanted(ChB_SysSalaryPrint->isChecked()); }

void TFmSalaryPrintSet::ChB_ItemWidthByCustClick()
{
    // Unchecking leaves the preview as it stands.
    if (ChB_ItemWidthByCust->isChecked()) {
        const HourglassCursor hourglass;
        FillWidthRow();
    }
}

wages_reports::DialogPrintSettings TFmSalaryPrintSet::dialogSettings() const
{
    wages_reports::DialogPrintSettings s;
    s.itemWidth = SE_P_sItemwidth->value();
    s.rowHeight = SE_P_sItemHeight->value();
    s.fontSize = SE_P_sItemFont->value();
    // The mask is passed in the form storedNumberMask gives it.
    s.numberMask = payroll::storedNumberMask(Edt_Point->currentText());
    s.paperIndex = CbB_PaperSize->currentIndex();
    s.orientationIndex = CbB_PageOrie->currentIndex();
    // Only checked rows become columns, each keeping its row index r for the caller.
    for (int r = 0; r < LV_Main->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = LV_Main->topLevelItem(r);
        if (item->checkState(CaptionColumn) != Qt::Checked)
            continue;
        // A width that is not a number becomes 0 through toInt.
        s.columns.append({item->text(CaptionColumn), item->text(FieldColumn), item->text(TotalColumn),
                          item->text(WidthColumn).toInt(), r});
    }
    s.slipSpacing = SE_Space->value();
    s.itemsPerLine = SE_P_sItemNewline->value();
    s.title = Edt_P_Title->text();
    s.signOffText = Edt_P_TitleCM->text();
    s.footerText = Edt_P_ButtomCM->text();
    s.customWidths = ChB_ItemWidthByCust->isChecked();
    s.signatureColumn = ChB_P_Sign->isChecked();
    return s;
}

std::optional<wages_reports::DialogPrintSettings> TFmSalaryPrintSet::AskForPrint(const payroll::SalaryMonth &month,
                                                                               const QString &title)
{
    // The dialog lives only for this call.
    std::unique_ptr<TFmSalaryPrintSet> dialog(new TFmSalaryPrintSet);
    FmSalaryPrintSet = dialog.get();
    // Always layout mode 1, so the nine employee rows come before the month's items.
    ModuleArgs args{{QStringLiteral("LayoutMode"), 1}, {QStringLiteral("ItemSql"), QVariant::fromValue(month)}};
    if (!title.isEmpty())
        args.insert(QStringLiteral("Title"), title);
    // applyArgs clears m_filled and FormShow fills the rows now, so the show during runModal does
    // not fill again.
    dialog->applyArgs(args);
    dialog->FormShow();
    // A cancel or close gives no settings.
    if (platform::dialogs().runModal(*dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog->dialogSettings();
}

void RegisterSalaryPrintSetWindow()
{
    ModuleWindowFactory factory;
    // Fills the rows at once and points the global at the new window, whose ownership passes to
    // the caller.
    factory.create = [](const ModuleArgs &args) -> QWidget * {
        std::unique_ptr<TFmSalaryPrintSet> dialog(new TFmSalaryPrintSet);
        dialog->applyArgs(args);
        dialog->FormShow();
        FmSalaryPrintSet = dialog.get();
        return dialog.release();
    };
    // An update only applies the new arguments; because applyArgs clears m_filled, the rows are
    // refilled at the next show.
    factory.update = [](QWidget *window, const ModuleArgs &args) {
        if (auto *dialog = qobject_cast<TFmSalaryPrintSet *>(window))
            dialog->applyArgs(args);
    };
    RegisterModuleWindow(kClassName, factory);
}
