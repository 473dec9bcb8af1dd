/*
 * A three-tab salary settings dialog: which employee fields the salary list shows for the current
 * user, the print layout of salary lists and slips, and the day of the month that closes timed and
 * piece pay. Each tab is read from storage when it comes to the front, or on first show, through
 * PC_MainChange, and Save writes only the tab in front. OptionBoxes is built from
 * salaryListOptions in the same order, so box i and option i always belong together. The cutoff
 * tab keeps its row id in a hidden label and a version that the save checks against.
 */
#include "payroll/options/frm_set_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/widgets/number_mask_box.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/key_move_click.h"

#include <QScopeGuard>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// QSpinBox clamps to the range, so a stored value above maximum or below 0 shows as the nearest
// bound.
QSpinBox *spin(QWidget *parent, const QString &name, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(0, maximum);
    return box;
}

QComboBox *pickList(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    // Index -1 leaves nothing chosen, so an unset or unknown choice shows blank rather than as the
    // first item.
    box->setCurrentIndex(-1);
    return box;
}

void showAccessError()
{
    platform::dialogs().beep();
    platform::databaseErrorBox(DbMessages::AccessError);
}

} // namespace

TFrmSetSalary::TFrmSetSalary(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSetSalary"));
    setWindowTitle(QStringLiteral("工资设置"));

    PC_Main = new QTabWidget(this);
    PC_Main->setObjectName(QStringLiteral("PC_Main"));
    PC_Main->addTab(buildListPage(), QStringLiteral("工资单设置"));
    PC_Main->addTab(buildPrintPage(), QStringLiteral("工资打印设置"));
    PC_Main->addTab(buildCutoffPage(), QStringLiteral("计时计件工资结算日"));
    // PC_MainChange runs through readOnChoice when the tab changes; applyArgs blocks PC_Main's
    // signals before the first show, so setting the page early loads nothing.
    platform::readOnChoice(PC_Main, this, [this] { PC_MainChange(); });

    BBtn_Save = new QPushButton(QStringLiteral("保存"), this);
    BBtn_Save->setObjectName(QStringLiteral("BBtn_Save"));
    BBtn_Save->setDefault(true);
    connect(BBtn_Save, &QPushButton::clicked, this, GuardedSlot(this, &TFrmSetSalary::BBtn_SaveClick));
    BBtn_Close = new QPushButton(QStringLiteral("关闭"), this);
    BBtn_Close->setObjectName(QStringLiteral("BBtn_Close"));
    connect(BBtn_Close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BBtn_Save);
    buttons->addWidget(BBtn_Close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PC_Main, 1);
    layout->addLayout(buttons);
    resize(460, 380);
}

QWidget *TFrmSetSalary::buildListPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_SalaryList"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("工资单显示的员工信息："), page));
    auto *grid = new QGridLayout;
    const QList<payroll::SalaryListOption> &options = payroll::salaryListOptions();
    // Every option gets a box appended, keeping OptionBoxes[i] matched to options[i]; only type
    // 201 options go into the three-column grid, placed by their index among all options, e.g.
    // option 4 lands at row 1, column 1.
    for (int i = 0; i < options.size(); ++i) {
        auto *box = new QCheckBox(QString::fromUtf16(options[i].boxCaption), page);
        box->setObjectName(QStringLiteral("ChB_") + QString::fromUtf16(options[i].key));
        OptionBoxes.append(box);
        if (options[i].typeId == 201)
            grid->addWidget(box, i / 3, i % 3);
    }
    layout->addLayout(grid);
    layout->addSpacing(12);
    // Boxes left out of the grid are stacked one per line below it, in option order.
    for (QCheckBox *box : std::as_const(OptionBoxes))
        if (grid->indexOf(box) < 0)
            layout->addWidget(box);
    layout->addStretch(1);
    return page;
}

QWidget *TFrmSetSalary::buildPrintPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Print"));
    auto *form = new QFormLayout(page);
    SE_P_sItemwidth = spin(page, QStringLiteral("SE_P_sItemwidth"), 9999);
    SE_P_sItemHeight = spin(page, QStringLiteral("SE_P_sItemHeight"), 9999);
    SE_P_sItemNewline = spin(page, QStringLiteral("SE_P_sItemNewline"), 999);
    SE_P_sItemFont = spin(page, QStringLiteral("SE_P_sItemFont"), 99);
    Edt_P_TitleCM = new QLineEdit(page);
    Edt_P_TitleCM->setObjectName(QStringLiteral("Edt_P_TitleCM"));
    SE_Space = spin(page, QStringLiteral("SE_Space"), 999);
    SE_Space->setToolTip(QStringLiteral("(建议:1行5;2行55)"));
    ChB_SysSalaryPrint = new QCheckBox(QStringLiteral("使用自定义工资项目打印设置"), page);
    ChB_SysSalaryPrint->setObjectName(QStringLiteral("ChB_SysSalaryPrint"));

    Edt_Point = payroll::createNumberMaskBox(
        page, QStringLiteral("Edt_Point"),
        {QStringLiteral("0.00"), QStringLiteral("0.0"), QStringLiteral("0.000"), QStringLiteral("0")});

    CbB_CondText = pickList(page, QStringLiteral("CbB_CondText"),
                            {QStringLiteral("员工姓名"), QStringLiteral("员工编号"), QStringLiteral("员工部门"),
                             QStringLiteral("在职状况")});
    CbB_Desc = pickList(page, QStringLiteral("CbB_Desc"), {QStringLiteral("升序"), QStringLiteral("降序")});
    auto *order = new QHBoxLayout;
    order->addWidget(CbB_CondText, 1);
    order->addWidget(CbB_Desc);

    Btn_Default = new QPushButton(QStringLiteral("恢复默认设置"), page);
    Btn_Default->setObjectName(QStringLiteral("Btn_Default"));
    connect(Btn_Default, &QPushButton::clicked, this, GuardedSlot(this, &TFrmSetSalary::Btn_DefaultClick));

    form->addRow(QStringLiteral("打印工资项目宽度"), SE_P_sItemwidth);
    form->addRow(QStringLiteral("列表行高"), SE_P_sItemHeight);
    form->addRow(QStringLiteral("工资条自动换行数"), SE_P_sItemNewline);
    form->addRow(QStringLiteral("字体大小"), SE_P_sItemFont);
    form->addRow(QStringLiteral("工资单标题内容"), Edt_P_TitleCM);
    form->addRow(QStringLiteral("工资条间距"), SE_Space);
    form->addRow(QStringLiteral("小数位数"), Edt_Point);
    form->addRow(QStringLiteral("工资打印排序按"), order);
    form->addRow(ChB_SysSalaryPrint);
    form->addRow(Btn_Default);
    // Fills the fields from a default settings value; the stored values replace them when the page
    // is read.
    showPrintSettings(payroll::SalaryPrintSettings());
    return page;
}

QWidget *TFrmSetSalary::buildCutoffPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_CutoffDay"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("计件、计时工资结算周期："), page));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("每月"), page));
    Edt_MonthDay = new QSpinBox(page);
    Edt_MonthDay->setObjectName(QStringLiteral("Edt_MonthDay"));
    Edt_MonthDay->setRange(1, 31);
    row->addWidget(Edt_MonthDay);
    row->addWidget(new QLabel(QStringLiteral("号"), page));
    row->addStretch(1);
    layout->addLayout(row);
    auto *warning = new QLabel(QStringLiteral("特别提醒：请尽量不用31日，避免没有31日的月份"), page);
    warning->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(warning);
    // Hidden holder of the stored cutoff row's id, written by LoadCutoffDay and SaveOptionRow and
    // read as the row to save.
    Lbl_CountSalaryMonthDay = new QLabel(QStringLiteral("0"), page);
    Lbl_CountSalaryMonthDay->setObjectName(QStringLiteral("Lbl_CountSalaryMonthDay"));
    Lbl_CountSalaryMonthDay->hide();
    layout->addWidget(Lbl_CountSalaryMonthDay);
    layout->addStretch(1);
    return page;
}

void TFrmSetSalary::applyArgs(const ModuleArgs &args)
{
    // Only the page index key is used; without it the dialog keeps its current page.
    const auto page = args.constFind(QStringLiteral("PC_Main.ActivePageIndex"));
    if (page == args.constEnd())
        return;
    // Loaded when shown, not while the opener sets the page.
    const bool blocked = PC_Main->blockSignals(!m_shown);
    PC_Main->setCurrentIndex(page->toInt());
    PC_Main->blockSignals(blocked);
}

void TFrmSetSalary::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show reads the page in front, which may be the one applyArgs chose; later
    // shows keep what the widgets hold.
    if (!m_shown)
        FormShow();
}

void TFrmSetSalary::FormShow()
{
    // Set before reading so that later tab changes, no longer held back by applyArgs, read their
    // pages.
    m_shown = true;
    PC_MainChange();
}

void TFrmSetSalary::PC_MainChange()
{
    // A page whose values could not be read is not shown: the page read
    // before stays in front, so that nothing unread is shown or saved.
    bool read = false;
    // Runs on every exit, including the early returns. The switch back is made with signals
    // blocked so it does not call PC_MainChange again; before any page has been read, m_readPage
    // is below 0 and the failing page stays in front.
    const auto keepReadPage = qScopeGuard([this, &read] {
        if (read) {
            m_readPage = PC_Main->currentIndex();
        } else if (m_readPage >= 0) {
            const QSignalBlocker quiet(PC_Main);
            PC_Main->setCurrentIndex(m_readPage);
        }
    });
    switch (PC_Main->currentIndex()) {
    case ListPage: {
        // A user with no stored rows gets one row per option first; each box is then checked from
        // that user's stored flag for its option's key.
        if (!EnsureUserRows(CurrentUser))
            return;
        const QList<payroll::SalaryListOption> &options = payroll::salaryListOptions();
        for (int i = 0; i < options.size(); ++i)
            OptionBoxes[i]->setChecked(GetFlag(CurrentUser, QString::fromUtf16(options[i].key)));
        break;
    }
    case PrintPage:
        // LoadPrintSettings reports no failure, so this page is always recorded as read.
        LoadPrintSettings();
        break;
    case CutoffPage:
        if (!LoadCutoffDay(payroll::CutoffDayKind))
            return;
        break;
    default:
        break;
    }
    read = true;
}

void TFrmSetSalary::BBtn_SaveClick()
{
    // Saves only the page in front; choosing another tab rereads it, so edits left unsaved on a
    // page are replaced by the stored values.
    switch (PC_Main->currentIndex()) {
    case ListPage: {
        const QList<payroll::SalaryListOption> &options = payroll::salaryListOptions();
        // Stops at the first flag that fails to save; the flags written before it stay written.
        for (int i = 0; i < options.size(); ++i)
            if (!SetFlag(CurrentUser, QString::fromUtf16(options[i].key), OptionBoxes[i]->isChecked()))
                return;
        break;
    }
    case PrintPage:
        SavePrintSettings();
        break;
    case CutoffPage: {
        // An empty spin text saves day 1; otherwise the spin's value, which its range keeps
        // between 1 and 31.
        const QString day = Edt_MonthDay->cleanText().trimmed().isEmpty() ? QStringLiteral("1")
                                                                            : QString::number(Edt_MonthDay->value());
        SaveOptionRow(Lbl_CountSalaryMonthDay->text().toInt(), payroll::CutoffDayKind, day);
        break;
    }
    default:
        break;
    }
}

bool TFrmSetSalary::EnsureUserRows(const QString &userId)
{
    bool hasRows = false;
    try {
        // Returns false only when the check for rows fails, after showing the access error; a user
        // found without rows gets one row per option, each added with a last value of 1.
        hasRows = payroll::userHasIniRows(DMhrms->ADOConnectionHrms, userId);
    } catch (const platform::DbError &) {
        showAccessError();
        return false;
    }
    if (!hasRows)
        for (const payroll::SalaryListOption &option : payroll::salaryListOptions())
            AddIniRow(userId, option);
    return true;
}

void TFrmSetSalary::AddIniRow(const QString &userId, const payroll::SalaryListOption &option)
{
    DMhrms->AddIniSetting(userId, option.typeId, QString::fromUtf16(option.rowCaption), QString::fromUtf16(option.key),
                          1);
}

bool TFrmSetSalary::GetFlag(const QString &userId, const QString &key) { return DMhrms->GetIniFlag(userId, key); }

bool TFrmSetSalary::SetFlag(const QString &userId, const QString &key, bool on)
{
    return DMhrms->SetIniFlag(userId, key, on);
}

// Reads every print field into one settings value; sortField and sortDirection are -1 when no list
// item is chosen.
payroll::SalaryPrintSettings TFrmSetSalary::shownPrintSettings() const
{
    payroll::SalaryPrintSettings s;
    s.itemWidth = SE_P_sItemwidth->value();
    s.rowHeight = SE_P_sItemHeight->value();
    s.itemsPerLine = SE_P_sItemNewline->value();
    s.fontSize = SE_P_sItemFont->value();
    s.title = Edt_P_TitleCM->text();
    s.spacing = SE_Space->value();
    s.useItemSettings = ChB_SysSalaryPrint->isChecked();
    s.numberMask = Edt_Point->currentText();
    s.sortField = CbB_CondText->currentIndex();
    s.sortDirection = CbB_Desc->currentIndex();
    return s;
}

void TFrmSetSalary::showPrintSettings(const payroll::SalaryPrintSettings &s)
{
    SE_P_sItemwidth->setValue(s.itemWidth);
    SE_P_sItemHeight->setValue(s.rowHeight);
    SE_P_sItemNewline->setValue(s.itemsPerLine);
    SE_P_sItemFont->setValue(s.fontSize);
    Edt_P_TitleCM->setText(s.title);
    SE_Space->setValue(s.spacing);
    ChB_SysSalaryPrint->setChecked(s.useItemSettings);
    Edt_Point->setEditText(s.numberMask);
    // A sort index outside a list, such as 5 for the two-item direction list, shows as no choice
    // rather than being passed to the combo box.
    CbB_CondText->setCurrentIndex(s.sortField >= 0 && s.sortField < CbB_CondText->count() ? s.sortField : -1);
    CbB_Desc->setCurrentIndex(s.sortDirection >= 0 && s.sortDirection < CbB_Desc->count() ? s.sortDirection : -1);
}

// Passes the values as shown into loadPrintSettings and puts back into the fields what it leaves
// in them.
void TFrmSetSalary::LoadPrintSettings()
{
    payroll::SalaryPrintSettings s = shownPrintSettings();
    payroll::loadPrintSettings(s);
    showPrintSettings(s);
}

void TFrmSetSalary::SavePrintSettings() { payroll::savePrintSettings(shownPrintSettings()); }

// Changes only the fields: nothing is stored until Save is pressed on this page.
void TFrmSetSalary::Btn_DefaultClick()
{
    payroll::SalaryPrintSettings s = shownPrintSettings();
    s.restoreDefaults();
    showPrintSettings(s);
}

// Fills the day, the hidden row id and the version from storage; a read error shows the access
// error and returns false, so PC_MainChange keeps the page read before.
bool TFrmSetSalary::LoadCutoffDay(int kind)
{
    Q_ASSERT(kind == payroll::CutoffDayKind);
    payroll::CutoffDay cutoff;
    try {
        cutoff = payroll::loadCutoffDay(DMhrms->ADOConnectionHrms);
    } catch (const platform::DbError &) {
        showAccessError();
        return false;
    }
    Lbl_CountSalaryMonthDay->setText(QString::number(cutoff.id));
    Edt_MonthDay->setValue(cutoff.day);
    // Kept for saveCutoffDay, which checks it to find a row changed or deleted by another copy
    // since this read.
    m_cutoffVersion = cutoff.version;
    return true;
}

bool TFrmSetSalary::SaveOptionRow(int id, int kind, const QString &day)
{
    Q_ASSERT(kind == payroll::CutoffDayKind);
    // The callback draws the next serial number of the cutoff kind for saveCutoffDay; the id it
    // returns on success goes into the hidden label, so later saves address that row.
    const platform::Outcome<int> saved = payroll::saveCutoffDay(DMhrms->ADOConnectionHrms, id, m_cutoffVersion, day, [] {
        return DMhrms->NextSerialNo(payroll::CutoffDayKind);
    });
    // Any failure returns false; only a changed or deleted row rereads the page, other failures
    // leave the day as edited.
    if (!platform::succeeded(saved)) {
        // Changed or deleted elsewhere: the page shows the day as stored.
        if (saved.notice() == platform::RecordChangedError::notice())
            LoadCutoffDay(kind);
        return false;
    }
    Lbl_CountSalaryMonthDay->setText(QString::number(*saved));
    return true;
}
