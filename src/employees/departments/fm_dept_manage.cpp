/*
 * Builds and drives the department window: a department tree on the left, and on the right a
 * detail panel above a list of change records. All reads and writes go through a DeptStore bound
 * to DMhrms's connection and serial counter. Clicking a node reads that department's counts and
 * row into the panel and lists its change records. The panel remembers the shown department's id,
 * code, name, number and row version, and saves and deletes act on that remembered department
 * rather than on the tree's current mark. After adds, deletes and save conflicts the tree is
 * rebuilt, and markShownDept marks the shown department again or clears the panel.
 */
#include "employees/departments/fm_dept_manage.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/ui/guarded_slot.h"
#include "employees/departments/widgets/change_list.h"
#include "employees/departments/dept_messages.h"
#include "employees/departments/fm_edit_dept_change.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/text/date_text.h"
#include "platform/text/named_in_question.h"
#include "platform/ui/tool_bar_button.h"
#include "platform/widgets/checked_date_edit.h"
#include "platform/widgets/rows_taken_out.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kCodeListTitles = 101;
constexpr int kImageAscending = 0;
constexpr int kImageDescending = 1;
// Caps the headcount box at nine digits, which keeps any typed value within the int that toInt
// reads it into (at most 999999999).
constexpr int kHeadcountDigits = 9;

using employees::EmployeeCount;

void errorBox(const QString &text)
{
    platform::notice(DeptMessages::ErrorCaption, text, platform::DialogIcon::Error);
}

void beepAndErrorBox(const QString &text)
{
    platform::dialogs().beep();
    errorBox(text);
}

// A date column shown in its picker: ticked with the date, unticked when the
// column holds no date (empty, or text that names no date).
void showDate(platform::CheckedDateEdit *picker, const QString &text)
{
    // Blank text unticks the picker without parsing. Text that TextToDate rejects with
    // DateTextError also unticks it, rather than leaving the previous department's date showing.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        picker->setChecked(false);
        return;
    }
    try {
        picker->setDateOrNone(TDMhrms::TextToDate(trimmed));
    } catch (const platform::DateTextError &) {
        picker->setChecked(false);
    }
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// What the panel shows of a department: the counts, then its row (none when
// the department has no row).
struct TFmDeptManage::PanelRead {
    // Filled completely before anything is shown, so a read failure leaves the panel as it was.
    int employees = 0;
    QString statusText;
    std::optional<employees::DeptDetail> detail;
};

// The store gets the shared connection and a lambda that passes each counter request to
// DMhrms->NextSerialNo.
TFmDeptManage::TFmDeptManage(QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_store(DMhrms->ADOConnectionHrms, [](int type) { return DMhrms->NextSerialNo(type); })
{
    setObjectName(QStringLiteral("FmDeptManage"));
    setWindowTitle(QStringLiteral("部门组织机构管理"));
    // The window deletes itself when closed, whether through TBtn_Exit or its frame.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 680);

    TBtn_Exit = platform::makeToolButton(this, QStringLiteral("TBtn_Exit"), QStringLiteral("退出"));
    TBtn_Refresh = platform::makeToolButton(this, QStringLiteral("TBtn_Refresh"), QStringLiteral("刷新"));
    TBtn_AddDept = platform::makeToolButton(this, QStringLiteral("TBtn_AddDept"), QStringLiteral("新增部门"));
    TBtn_SaveDept = platform::makeToolButton(this, QStringLiteral("TBtn_SaveDept"), QStringLiteral("保存编辑部门"));
    TBtn_DeleteDept = platform::makeToolButton(this, QStringLiteral("TBtn_DeleteDept"), QStringLiteral("删除部门"));
    TBtn_AddChange = platform::makeToolButton(this, QStringLiteral("TBtn_AddChange"), QStringLiteral("新增变动"));
    TBtn_EditChange = platform::makeToolButton(this, QStringLiteral("TBtn_EditChange"), QStringLiteral("编辑变动"));
    TBtn_DeleteChange = platform::makeToolButton(this, QStringLiteral("TBtn_DeleteChange"), QStringLiteral("删除变动"));
    auto *tools = new QHBoxLayout;
    for (QToolButton *b : {TBtn_Exit, TBtn_Refresh, TBtn_AddDept, TBtn_SaveDept, TBtn_DeleteDept, TBtn_AddChange,
                           TBtn_EditChange, TBtn_DeleteChange}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        tools->addWidget(b);
    }
    tools->addStretch();

    TV_left = new QTreeWidget(this);
    TV_left->setObjectName(QStringLiteral("TV_left"));
    TV_left->setHeaderLabel(QStringLiteral("部门机构等级结构树图"));
    TV_left->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV_left->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *right = new QSplitter(Qt::Vertical, this);
    right->addWidget(buildDetailPanel());
    right->addWidget(buildChangePage());
    right->setStretchFactor(1, 1);
    right->setSizes({340, 320});
    auto *main = new QSplitter(Qt::Horizontal, this);
    main->addWidget(TV_left);
    main->addWidget(right);
    main->setStretchFactor(1, 3);
    main->setSizes({260, 740});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(main, 1);

    connect(TBtn_Exit, &QToolButton::clicked, this, &QWidget::close);
    connect(TBtn_Refresh, &QToolButton::clicked, this, GuardedSlot(this, [this] { RefreshTree(); }));
    connect(TBtn_AddDept, &QToolButton::clicked, this, GuardedSlot(this, [this] { TBtn_AddDeptClick(); }));
    connect(TBtn_SaveDept, &QToolButton::clicked, this, GuardedSlot(this, [this] { TBtn_SaveDeptClick(); }));
    // The panel's own save button and the toolbar button run the same handler.
    connect(BBtn_SaveDept, &QPushButton::clicked, this, GuardedSlot(this, [this] { TBtn_SaveDeptClick(); }));
    connect(TBtn_DeleteDept, &QToolButton::clicked, this, GuardedSlot(this, [this] { TBtn_DeleteDeptClick(); }));
    connect(TBtn_AddChange, &QToolButton::clicked, this, GuardedSlot(this, [this] { TBtn_AddChangeClick(); }));
    connect(TBtn_EditChange, &QToolButton::clicked, this, GuardedSlot(this, [this] { TBtn_EditChangeClick(); }));
    connect(TBtn_DeleteChange, &QToolButton::clicked, this, GuardedSlot(this, [this] { TBtn_DeleteChangeClick(); }));
    // itemClicked fires only for mouse clicks. A mark moved with the keyboard does not read the
    // panel, which is why the delete uses ShownDeptCode.
    connect(TV_left, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { TV_leftClick(); }));
    connect(ChkB_iConFirmEC, &QCheckBox::clicked, this, GuardedSlot(this, [this] { ChkB_iConFirmECClick(); }));
    connect(LV_Main, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { LV_MainClick(); }));
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { RunGuarded([this, column] { LV_MainColumnClick(column); }); });
    // Both filters go to eventFilter: the viewport for the double click, the headcount box for
    // keys.
    LV_Main->viewport()->installEventFilter(this);
    Edt_iDeptEmCount->installEventFilter(this);

    // The fill runs guarded. The index is then set to -1, so the combo starts with no title
    // chosen.
    RunGuarded([this] {
        DMhrms->FillBaseInfoCombo(CbB_sMgerTitle, kCodeListTitles);
        CbB_sMgerTitle->setCurrentIndex(-1);
    });
}

QWidget *TFmDeptManage::buildDetailPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Pnl_Detail"));
    auto *header = new QLabel(QStringLiteral("部门机构信息"), panel);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    BBtn_SaveDept = new QPushButton(QStringLiteral("保存部门机构"), panel);
    BBtn_SaveDept->setObjectName(QStringLiteral("BBtn_SaveDept"));

    auto makeEdit = [panel](const char *name) {
        auto *e = new QLineEdit(panel);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    auto makeDate = [panel](const char *name) {
        auto *d = new platform::CheckedDateEdit(panel);
        d->setObjectName(QString::fromLatin1(name));
        return d;
    };
    Edt_sNo = makeEdit("Edt_sNo");
    Edt_sDept = makeEdit("Edt_sDept");
    // The employee count is shown, not edited. SaveDeptDetail puts 0 into it when it is empty but
    // does not store it.
    Edt_EmCount = makeEdit("Edt_EmCount");
    Edt_EmCount->setReadOnly(true);
    Edt_EmCount->setMaximumWidth(80);
    Lbl_Emstat = new QLabel(panel);
    Lbl_Emstat->setObjectName(QStringLiteral("Lbl_Emstat"));
    CbB_sMoneySource = new QComboBox(panel);
    CbB_sMoneySource->setObjectName(QStringLiteral("CbB_sMoneySource"));
    CbB_sMoneySource->setEditable(true);
    CbB_sMoneySource->addItems({QStringLiteral("统发"), QStringLiteral("自筹"), QStringLiteral("拨款"),
                                QStringLiteral("其他")});
    // Index -1 leaves the editable combo blank until a department's source is shown.
    CbB_sMoneySource->setCurrentIndex(-1);
    DTP_sDateBuid = makeDate("DTP_sDateBuid");
    DTP_sDateabort = makeDate("DTP_sDateabort");
    Edt_sMgr = makeEdit("Edt_sMgr");
    CbB_sMgerTitle = new QComboBox(panel);
    CbB_sMgerTitle->setObjectName(QStringLiteral("CbB_sMgerTitle"));
    CbB_sMgerTitle->setEditable(true);
    DPT_sDateMgr = makeDate("DPT_sDateMgr");
    Edt_iDeptEmCount = makeEdit("Edt_iDeptEmCount");
    // Accepts zero to kHeadcountDigits digits, so an empty box is valid while typing;
    // SaveDeptDetail turns empty into 0 before saving.
    Edt_iDeptEmCount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(kHeadcountDigits)), Edt_iDeptEmCount));
    // Enabled only while ChkB_iConFirmEC is ticked. showPanel, clearPanel and ChkB_iConFirmECClick
    // keep the two in step.
    Edt_iDeptEmCount->setEnabled(false);
    ChkB_iConFirmEC = new QCheckBox(QStringLiteral("启用编制限制(限在职人员,将限制录入人数）"), panel);
    ChkB_iConFirmEC->setObjectName(QStringLiteral("ChkB_iConFirmEC"));
    MemoMain = new QPlainTextEdit(panel);
    MemoMain->setObjectName(QStringLiteral("MemoMain"));

    auto *count = new QHBoxLayout;
    count->addWidget(Edt_EmCount);
    count->addWidget(Lbl_Emstat, 1);

    auto *grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("部门编号："), panel), 0, 0);
    grid->addWidget(Edt_sNo, 0, 1);
    grid->addWidget(caption(QStringLiteral("部门名称："), panel), 0, 2);
    grid->addWidget(Edt_sDept, 0, 3);
    grid->addWidget(caption(QStringLiteral("现有人数："), panel), 1, 0);
    grid->addLayout(count, 1, 1);
    grid->addWidget(caption(QStringLiteral("财政来源："), panel), 1, 2);
    grid->addWidget(CbB_sMoneySource, 1, 3);
    grid->addWidget(caption(QStringLiteral("建立日期："), panel), 2, 0);
    grid->addWidget(DTP_sDateBuid, 2, 1);
    grid->addWidget(caption(QStringLiteral("撤销日期："), panel), 2, 2);
    grid->addWidget(DTP_sDateabort, 2, 3);
    grid->addWidget(caption(QStringLiteral("当前领导："), panel), 3, 0);
    grid->addWidget(Edt_sMgr, 3, 1);
    grid->addWidget(caption(QStringLiteral("职务："), panel), 3, 2);
    grid->addWidget(CbB_sMgerTitle, 3, 3);
    grid->addWidget(caption(QStringLiteral("上任日期："), panel), 4, 0);
    grid->addWidget(DPT_sDateMgr, 4, 1);
    grid->addWidget(caption(QStringLiteral("编制人数："), panel), 4, 2);
    grid->addWidget(Edt_iDeptEmCount, 4, 3);
    grid->addWidget(ChkB_iConFirmEC, 5, 1, 1, 3);
    auto *memoCaption = caption(QStringLiteral("有关部门\n机构说明："), panel);
    memoCaption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(memoCaption, 6, 0);
    grid->addWidget(MemoMain, 6, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(6, 1);

    auto *top = new QHBoxLayout;
    top->addWidget(header);
    top->addStretch();
    top->addWidget(BBtn_SaveDept);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addLayout(top);
    layout->addLayout(grid, 1);
    return panel;
}

QWidget *TFmDeptManage::buildChangePage()
{
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto *page = new QWidget(PageControl);
    LV_Main = makeChangeList(page);
    Memo_Bottom = new QPlainTextEdit(page);
    Memo_Bottom->setObjectName(QStringLiteral("Memo_Bottom"));
    Memo_Bottom->setReadOnly(true);
    auto *split = new QSplitter(Qt::Horizontal, page);
    split->addWidget(LV_Main);
    split->addWidget(Memo_Bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setSizes({560, 170});
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);
    PageControl->addTab(page, QStringLiteral("部门机构及领导变动记录"));
    DMhrms->InstallListInfoTip(LV_Main);
    return PageControl;
}

void TFmDeptManage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs FormShow only on a show the program caused, not on one from the window system, and only
    // until m_shown is set.
    if (!m_shown && !event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

bool TFmDeptManage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LV_Main->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // After the list has handled the click that ends the double click.
        QTimer::singleShot(0, this, GuardedSlot(this, [this] { LV_MainDblClick(); }));
    } else if (watched == Edt_iDeptEmCount && event->type() == QEvent::KeyPress &&
               Edt_iDeptEmCount->text().isEmpty()) {
        // A key finds the box never empty: it holds "0", which a typed
        // digit replaces and an erasing key leaves.
        Edt_iDeptEmCount->setText(QStringLiteral("0"));
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete)
            return true;
        // Selecting the 0 lets the key passed on below overwrite it, so a typed 5 leaves "5", not
        // "05".
        Edt_iDeptEmCount->selectAll();
    }
    return QWidget::eventFilter(watched, event);
}

void TFmDeptManage::FormShow()
{
    // Set before the refresh, so a failure inside it does not make the next show try again.
    m_shown = true;
    RefreshTree();
}

void TFmDeptManage::RefreshTree()
{
    platform::BusyCursor busy;
    // When BuildDeptTree answers false the method stops before marking again, so the panel keeps
    // its department.
    if (!DMhrms->BuildDeptTree(TV_left, DeptCodes))
        return;
    // Only the first top-level node is opened.
    if (TV_left->topLevelItemCount() > 0)
        TV_left->topLevelItem(0)->setExpanded(true);
    markShownDept();
}

// The tree built anew marks the department the panel shows; one that is no
// longer in it is shown no more.
void TFmDeptManage::markShownDept()
{
    // With nothing shown there is nothing to mark, and the panel stays empty.
    if (ShownDeptCode.isEmpty())
        return;
    for (QTreeWidgetItemIterator it(TV_left); *it; ++it)
        if (TDMhrms::TreeNodeCode(DeptCodes, *it) == ShownDeptCode) {
            // Signals are blocked, so no selection signal fires while the mark is restored.
            const QSignalBlocker quiet(TV_left);
            TV_left->setCurrentItem(*it);
            TV_left->scrollToItem(*it);
            return;
        }
    // Reached when the shown code is not in the rebuilt tree, for instance after another copy
    // deleted it. The panel and the change list are emptied.
    clearPanel();
}

QTreeWidgetItem *TFmDeptManage::selectedNode() const
{
    const QList<QTreeWidgetItem *> selected = TV_left->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

QTreeWidgetItem *TFmDeptManage::selectedChange() const
{
    const QList<QTreeWidgetItem *> selected = LV_Main->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

void TFmDeptManage::TV_leftClick()
{
    QTreeWidgetItem *node = selectedNode();
    if (!node)
        return;
    showDept(TDMhrms::TreeNodeCode(DeptCodes, node));
}

// Both reads finish before any widget changes. On a DbError the panel and the list keep the
// previous department and false is returned.
bool TFmDeptManage::showDept(const QString &code)
{
    platform::BusyCursor busy;
    PanelRead read;
    QList<employees::DeptChange> changes;
    try {
        read = readPanel(code);
        // The number the panel is about to show (a department without a row
        // leaves the number shown).
        changes = m_store.ChangesOf(read.detail ? employees::ShownNumber(*read.detail).trimmed()
                                                : Edt_sNo->text().trimmed());
    } catch (const platform::DbError &) {
        errorBox(DeptMessages::ReadFailed);
        return false;
    }
    showPanel(code, read);
    fillChangeList(LV_Main, changes);
    // Remembers which number the list holds, so readChangesAgain can reload it after the editor
    // runs or after a delete conflict.
    ChangesListed = read.detail ? employees::ShownNumber(*read.detail).trimmed() : Edt_sNo->text().trimmed();
    return true;
}


void TFmDeptManage::readChangesAgain()
{
    // With no number listed there is nothing to reload; a failed reload shows ReadFailed through
    // LoadDeptChanges.
    if (!ChangesListed.isEmpty())
        LoadDeptChanges(LV_Main, ChangesListed);
}

TFmDeptManage::PanelRead TFmDeptManage::readPanel(const QString &code)
{
    PanelRead read;
    // Each department costs four count queries and one row read: the NotDeleted total, then
    // on-the-job, probation and left. The status text is "." followed by the three pieces in that
    // order, as EmployeeCountText builds them.
    read.employees = m_store.CountEmployees(code, EmployeeCount::NotDeleted);
    read.statusText = QStringLiteral(".");
    for (EmployeeCount which : {EmployeeCount::OnTheJob, EmployeeCount::OnProbation, EmployeeCount::HasLeft})
        read.statusText += employees::EmployeeCountText(which, m_store.CountEmployees(code, which));
    read.detail = m_store.FindDept(code);
    return read;
}

// Reads and shows the panel without touching the change list or ChangesListed.
void TFmDeptManage::ShowDeptDetail(const QString &code)
{
    PanelRead read;
    try {
        read = readPanel(code);
    } catch (const platform::DbError &) {
        errorBox(DeptMessages::ReadFailed);
        return;
    }
    showPanel(code, read);
}

void TFmDeptManage::showPanel(const QString &code, const PanelRead &read)
{
    // The counts are shown even for a code without a row. The detail fields and the Shown* state
    // then keep the previous department's values.
    Edt_EmCount->setText(QString::number(read.employees));
    Lbl_Emstat->setText(read.statusText);
    if (!read.detail)
        return;
    const employees::DeptDetail &detail = *read.detail;
    Edt_sNo->setText(employees::ShownNumber(detail));
    Edt_sDept->setText(detail.name);
    CbB_sMoneySource->setEditText(detail.moneySource);
    Edt_sMgr->setText(detail.manager);
    CbB_sMgerTitle->setEditText(detail.managerTitle);
    MemoMain->setPlainText(detail.memo);
    showDate(DTP_sDateBuid, detail.founded);
    showDate(DTP_sDateabort, detail.dissolved);
    showDate(DPT_sDateMgr, detail.managerSince);
    ChkB_iConFirmEC->setChecked(detail.limitEnforced);
    Edt_iDeptEmCount->setEnabled(detail.limitEnforced);
    Edt_iDeptEmCount->setText(QString::number(detail.headcountLimit));
    // Saves, deletes and re-marking use these Shown* fields. They are set here (the version also
    // after a save) and cleared in clearPanel.
    ShownDeptId = detail.deptId;
    ShownDeptVersion = detail.version;
    ShownDeptCode = code;
    ShownDeptName = detail.name;
    ShownDeptNumber = employees::ShownNumber(detail);
}

void TFmDeptManage::clearPanel()
{
    for (QLineEdit *edit : {Edt_sNo, Edt_sDept, Edt_EmCount, Edt_sMgr, Edt_iDeptEmCount})
        edit->clear();
    Lbl_Emstat->clear();
    // Both the index and the edit text are reset, since an editable combo can hold typed text with
    // no index.
    for (QComboBox *combo : {CbB_sMoneySource, CbB_sMgerTitle}) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
    MemoMain->clear();
    for (platform::CheckedDateEdit *picker : {DTP_sDateBuid, DTP_sDateabort, DPT_sDateMgr})
        picker->setChecked(false);
    ChkB_iConFirmEC->setChecked(false);
    Edt_iDeptEmCount->setEnabled(false);
    ShownDeptId = 0;
    ShownDeptVersion = {};
    ShownDeptCode.clear();
    ShownDeptName.clear();
    ShownDeptNumber.clear();
    // The change list and its memo are cleared with the department, so no records of a department
    // that is no longer shown remain.
    LV_Main->clear();
    ChangesListed.clear();
    Memo_Bottom->clear();
}

void TFmDeptManage::TBtn_SaveDeptClick()
{
    // The number is checked before the shown department, so an empty panel reports the missing
    // number first.
    if (Edt_sNo->text().trimmed().isEmpty()) {
        platform::notice(DeptMessages::SaveRefusedCaption, DeptMessages::NumberMissing);
        return;
    }
    // 0 is what clearPanel leaves behind.
    if (ShownDeptId <= 0) {
        platform::notice(DeptMessages::NoticeCaption, DeptMessages::NoDeptShown);
        return;
    }
    SaveDeptDetail(ShownDeptId);
}

void TFmDeptManage::SaveDeptDetail(int deptId)
{
    // Both empty boxes are shown as 0, but only the headcount limit is then read into the row.
    if (Edt_EmCount->text().isEmpty())
        Edt_EmCount->setText(QStringLiteral("0"));
    if (Edt_iDeptEmCount->text().isEmpty())
        Edt_iDeptEmCount->setText(QStringLiteral("0"));
    employees::DeptDetail d;
    d.deptId = deptId;
    // Text fields are trimmed; the memo is saved as typed.
    d.name = Edt_sDept->text().trimmed();
    d.number = Edt_sNo->text().trimmed();
    // Reads the validated digits; the nine-digit cap keeps the value in range.
    d.headcountLimit = Edt_iDeptEmCount->text().trimmed().toInt();
    d.limitEnforced = ChkB_iConFirmEC->isChecked();
    d.moneySource = CbB_sMoneySource->currentText().trimmed();
    d.memo = MemoMain->toPlainText();
    d.manager = Edt_sMgr->text().trimmed();
    d.managerTitle = CbB_sMgerTitle->currentText().trimmed();
    d.managerSince = DPT_sDateMgr->text();
    d.founded = DTP_sDateBuid->text();
    d.dissolved = DTP_sDateabort->text();
    // The version read when the department was shown, so UpdateDept refuses a row changed since.
    d.version = ShownDeptVersion;
    int written = 0;
    {
        platform::BusyCursor busy;
        try {
            written = m_store.UpdateDept(d);
            // Kept current, so a second save from the same panel passes the check.
            ShownDeptVersion = d.version;
        } catch (const platform::RecordChangedError &) {
            // The panel keeps what was typed; a department gone from the
            // tree read again is shown no more (markShownDept).
            platform::tell(platform::RecordChangedError::notice());
            RefreshTree();
            return;
        } catch (const platform::DbError &) {
            // Any other failure joins the zero-rows case below.
            written = -1;
        }
    }
    // A department deleted meanwhile takes nothing: that is no success either.
    if (written <= 0) {
        errorBox(DeptMessages::SaveFailed);
        return;
    }
    platform::notice(DeptMessages::NoticeCaption, DeptMessages::DetailSaved);
}

void TFmDeptManage::ChkB_iConFirmECClick()
{
    // The notice comes only when the box is ticked, and before the limit field is enabled.
    if (ChkB_iConFirmEC->isChecked())
        platform::notice(DeptMessages::NoticeCaption, DeptMessages::LimitNotice);
    Edt_iDeptEmCount->setEnabled(ChkB_iConFirmEC->isChecked());
}

void TFmDeptManage::TBtn_AddDeptClick()
{
    const std::optional<QString> answer = platform::dialogs().input(
        {DeptMessages::NewDeptCaption, DeptMessages::NewDeptPrompt, DeptMessages::NewDeptPreset});
    if (!answer)
        return;
    const QString name = answer->trimmed();
    if (name.isEmpty()) {
        platform::notice(DeptMessages::NewDeptCaption, DeptMessages::NewDeptEmpty);
        return;
    }
    // With an empty tree the new department goes under the root code without asking for a parent.
    QString parent = employees::RootDeptCode;
    if (TV_left->topLevelItemCount() > 0) {
        QTreeWidgetItem *node = selectedNode();
        if (!node) {
            platform::notice(DeptMessages::NoParentCaption, DeptMessages::NoParent);
            return;
        }
        parent = TDMhrms::TreeNodeCode(DeptCodes, node);
    }
    InsertChildDept(name, parent, TV_left, QStringLiteral("sDept"), QStringLiteral("sDeptNo"),
                    QStringLiteral("sthrDept"));
    // The tree is rebuilt whatever the outcome, so a ParentGone refusal also shows the current
    // tree.
    RefreshTree();
}

bool TFmDeptManage::InsertChildDept(const QString &name, const QString &parentCode, QTreeWidget *tree,
                                    const QString &nameField, const QString &codeField, const QString &table)
{
    Q_UNUSED(tree);
    // The statements are fixed; other names are a mistake of the caller.
    if (nameField != QStringLiteral("sDept") || codeField != QStringLiteral("sDeptNo") ||
        table != QStringLiteral("sthrDept"))
        return false;
    const employees::NewDeptResult result = m_store.AddChildDept(name, parentCode);
    // Each outcome maps to one message. Only TooManyChildren, TooDeep, CounterMissing and
    // WriteFailed beep.
    switch (result.outcome) {
    case employees::NewDeptOutcome::Added:
        return true;
    case employees::NewDeptOutcome::TooManyChildren:
        beepAndErrorBox(DeptMessages::TooManyChildren);
        break;
    case employees::NewDeptOutcome::TooDeep:
        beepAndErrorBox(DeptMessages::TooDeep);
        break;
    case employees::NewDeptOutcome::ReadFailed:
        errorBox(DeptMessages::ReadFailed);
        break;
    case employees::NewDeptOutcome::ParentGone:
        // The caller reads the tree again.
        platform::tell(platform::RecordChangedError::notice());
        break;
    case employees::NewDeptOutcome::CounterMissing:
    case employees::NewDeptOutcome::WriteFailed:
        beepAndErrorBox(DeptMessages::SaveFailed);
        break;
    }
    return false;
}

void TFmDeptManage::TBtn_DeleteDeptClick()
{
    // The department the panel shows: a tree mark that moved without the
    // panel's read (a click that lost the server) names another one.
    const QString code = ShownDeptCode;
    if (code.isEmpty()) {
        platform::notice(DeptMessages::RemindCaption, DeptMessages::NoDeptSelected);
        return;
    }
    int living = 0;
    QList<employees::DeptName> subtree;
    try {
        // The subtree names are read only when no employees remain, since otherwise no question is
        // asked.
        living = m_store.CountEmployees(code, EmployeeCount::NotDeleted);
        if (living == 0)
            subtree = m_store.SubtreeNames(code);
    } catch (const platform::DbError &) {
        errorBox(DeptMessages::ReadFailed);
        return;
    }
    // A refusal only informs. On a Yes, the names read above are passed on as `asked`, so the
    // store refuses if the subtree changed while the question was open.
    if (living > 0) {
        platform::notice(DeptMessages::NoticeCaption, DeptMessages::DeptStillHasEmployees(living),
                         platform::DialogIcon::Information);
    } else if (platform::ask(DeptMessages::NoticeCaption, deleteDeptQuestion(subtree), platform::DialogIcon::Question,
                             platform::Yes | platform::No) == platform::Yes) {
        // The rebuilt tree marks no department, so the panel shows none.
        if (deleteSubtree(code, subtree))
            clearPanel();
    }
    // Runs after every outcome, including the refusal and a No answer.
    RefreshTree();
}

QString TFmDeptManage::deleteDeptQuestion(const QList<employees::DeptName> &subtree) const
{
    // Starts from the panel's name and number. nameRepeats comes from the subtree row with the
    // same code, and every other row goes into the list of departments below.
    employees::DeptName shown{ShownDeptCode, ShownDeptName, ShownDeptNumber};
    QStringList below;
    for (const employees::DeptName &dept : subtree) {
        if (dept.code == ShownDeptCode)
            shown.nameRepeats = dept.nameRepeats;
        else
            below << employees::NamedDept(dept);
    }
    return DeptMessages::ConfirmDeleteDept(employees::NamedDept(shown),
                                           platform::namesInAll(below, DeptMessages::DeptUnit));
}

// Deletes without a question and without the subtree comparison, since no `asked` list is given.
void TFmDeptManage::DeleteDeptSubtree(QTreeWidgetItem *node)
{
    const QString code = TDMhrms::TreeNodeCode(DeptCodes, node);
    if (!code.isEmpty())
        deleteSubtree(code);
}

bool TFmDeptManage::deleteSubtree(const QString &code, const std::optional<QList<employees::DeptName>> &asked)
{
    try {
        // The department asked about is the one the panel shows.
        const employees::DeleteDeptResult result =
            asked ? m_store.DeleteSubtree(code, ShownDeptVersion, asked) : m_store.DeleteSubtree(code);
        // Employees moved in since the count taken before the question are caught here, because
        // the store counts again under the headcount lock.
        if (result.outcome == employees::DeleteDeptOutcome::StillHasEmployees) {
            platform::notice(DeptMessages::NoticeCaption, DeptMessages::DeptStillHasEmployees(result.employees),
                             platform::DialogIcon::Information);
            return false;
        }
    } catch (const platform::RecordChangedError &) {
        // The caller reads the tree again.
        platform::tell(platform::RecordChangedError::notice());
        // The shown department is read again, so a retried delete starts from its current version.
        if (!ShownDeptCode.isEmpty())
            showDept(ShownDeptCode);
        return false;
    } catch (const platform::DbError &) {
        errorBox(DeptMessages::DeleteFailed);
        return false;
    }
    return true;
}

void TFmDeptManage::LoadDeptChanges(QTreeWidget *list, const QString &deptNumber)
{
    QList<employees::DeptChange> changes;
    try {
        changes = m_store.ChangesOf(deptNumber);
    } catch (const platform::DbError &) {
        errorBox(DeptMessages::ReadFailed);
        return;
    }
    fillChangeList(list, changes);
    // ChangesListed follows only the window's own list.
    if (list == LV_Main)
        ChangesListed = deptNumber;
}

void TFmDeptManage::LV_MainClick()
{
    // Column 0 keeps the record id in Qt::UserRole; ChangeVersionRole holds its row version.
    if (QTreeWidgetItem *row = selectedChange())
        ShowChangeMemo(row->data(0, Qt::UserRole).toInt());
}

void TFmDeptManage::ShowChangeMemo(int recordId)
{
    // Cleared first, so a missing record or a read failure leaves the memo empty.
    Memo_Bottom->clear();
    try {
        if (const auto change = m_store.FindChange(recordId))
            Memo_Bottom->setPlainText(change->memo);
    } catch (const platform::DbError &) {
        errorBox(DeptMessages::ReadFailed);
    }
}

void TFmDeptManage::LV_MainColumnClick(int column)
{
    // The header icon is chosen from SortAscending as it stands after ListColumnClick.
    DMhrms->ListColumnClick(SortColumn, SortAscending, LV_Main, column);
    LV_Main->headerItem()->setIcon(column,
                                   DMhrms->ilCommon.icon(SortAscending ? kImageAscending : kImageDescending));
    // The rows are tinted again after each sort, as after a delete.
    tintChangeRows(LV_Main);
}

void TFmDeptManage::runChangeEditor(int recordId)
{
    // The editor runs modally on the stack. An id opens that record; 0 opens a new one, preset
    // with the panel's number and name when a number is shown.
    TFmEditDeptChange editor(this);
    if (recordId != 0) {
        editor.RecordId = recordId;
    } else if (!Edt_sNo->text().trimmed().isEmpty()) {
        editor.EDt_No->setText(Edt_sNo->text());
        editor.Edt_Dept->setText(Edt_sDept->text());
    }
    platform::dialogs().runModal(editor);
}

void TFmDeptManage::TBtn_AddChangeClick()
{
    runChangeEditor(0);
    // The list is reloaded whether or not the editor saved.
    readChangesAgain();
}

void TFmDeptManage::TBtn_EditChangeClick()
{
    QTreeWidgetItem *row = selectedChange();
    if (!row) {
        platform::notice(DeptMessages::NoticeCaption, DeptMessages::NoChangeSelected);
        return;
    }
    runChangeEditor(row->data(0, Qt::UserRole).toInt());
    readChangesAgain();
}

void TFmDeptManage::TBtn_DeleteChangeClick()
{
    QTreeWidgetItem *row = selectedChange();
    if (!row) {
        platform::notice(DeptMessages::NoticeCaption, DeptMessages::NoChangeSelected);
        return;
    }
    // The record as the list shows it: its date and change.
    const QString named = row->text(1) + u' ' + row->text(0);
    if (platform::ask(DeptMessages::NoticeCaption, platform::questionAbout(DeptMessages::ConfirmDeleteChange, named),
                      platform::DialogIcon::Question, platform::Yes | platform::No) == platform::Yes)
        DeleteDeptChange(row->data(0, Qt::UserRole).toInt());
}

void TFmDeptManage::DeleteDeptChange(int recordId)
{
    // The record as the list read it.
    platform::RowVersion listed;
    // Looks up the stored version of the row with that id. When the id is not in the list,
    // `listed` stays default-built.
    for (int i = 0; i < LV_Main->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem *row = LV_Main->topLevelItem(i); row->data(0, Qt::UserRole).toInt() == recordId)
            listed = row->data(0, ChangeVersionRole).value<platform::RowVersion>();
    try {
        m_store.DeleteChange(recordId, listed);
    } catch (const platform::RecordChangedError &) {
        platform::tell(platform::RecordChangedError::notice());
        readChangesAgain();
        return;
    } catch (const platform::DbError &) {
        errorBox(DeptMessages::ReadFailed);
        return;
    }
    // On success only that row is taken out, without reading the list again.
    platform::takeOutRows(LV_Main, {recordId});
    tintChangeRows(LV_Main);
}

void TFmDeptManage::LV_MainDblClick()
{
    // A double click with a record selected edits it; otherwise it starts a new one.
    if (selectedChange())
        TBtn_EditChangeClick();
    else
        TBtn_AddChangeClick();
}
