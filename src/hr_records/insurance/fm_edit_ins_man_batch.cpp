/*
 * Lets the user tick employees and give them all one set of social insurance settings in a single
 * save. The employee list is filled either from a department node and a category, or from a
 * search. Each row is ticked and carries the employee's id and department number in hidden roles.
 * The settings panel's fourteen number boxes take their defaults from registry values on the first
 * show and write them back after each save, pairing box and registry name by position. An event
 * filter on each number box's line edit keeps the typed text numeric and turns a blank box into 0
 * when it loses focus. m_listed holds the statement that last filled the list, so the list can be
 * read again after a save the database refuses.
 */
#include "hr_records/insurance/fm_edit_ins_man_batch.h"

#include "core/datamodule/dm_hrms.h"
#include "core/searches/fm_search_single.h"
#include "hr_records/insurance/insured_batch.h"
#include "platform/clock.h"
#include "platform/db/row_version.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/checked_date_edit.h"
#include "platform/widgets/list_grid_lines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString Hint = QStringLiteral("提示");
// Both roles live on column 0. LoadEmployeeList writes them, and listedEmployee and readListAgain
// read them back.
constexpr int IdRole = Qt::UserRole;
constexpr int DeptNoRole = Qt::UserRole + 1;

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QToolButton *toolButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

bool isBlank(const QComboBox *box) { return box->currentText().trimmed().isEmpty(); }

// Rebuilds an employee from a row: the id from IdRole, then the nine column texts in header order,
// then the department number. The column order has to match the one LoadEmployeeList uses to build
// items.
insurance::BatchEmployee listedEmployee(const QTreeWidgetItem *item)
{
    return {item->data(0, IdRole).toInt(), item->text(0), item->text(1), item->text(2), item->text(3),
            item->text(4),                  item->text(5), item->text(6), item->text(7), item->text(8),
            item->data(0, DeptNoRole).toString()};
}

} // namespace

TFmEditInsManBatch::TFmEditInsManBatch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmEditInsManBatch"));
    setWindowTitle(QStringLiteral("批量增加人员社保"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    buildWindow();
    FormCreate();
}

TFmEditInsManBatch::~TFmEditInsManBatch() { FormDestroy(); }

// NoInsert stops typed text from being added as a new list entry. The box is filed under its line
// edit because that line edit, not the box, is what eventFilter receives as the watched object.
QComboBox *TFmEditInsManBatch::numberBox(const char *name)
{
    auto *box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(90);
    box->lineEdit()->installEventFilter(this);
    m_numberBoxes.insert(box->lineEdit(), box);
    return box;
}

void TFmEditInsManBatch::buildWindow()
{
    TBtn_Close = toolButton("TBtn_Close", QStringLiteral("退出"), this);
    TBtn_Rush = toolButton("TBtn_Rush", QStringLiteral("刷新"), this);
    TBtn_SearchEm = toolButton("TBtn_SearchEm", QStringLiteral("查询"), this);
    TBtn_SelectAll = toolButton("TBtn_SelectAll", QStringLiteral("全选"), this);
    TBtn_ReSelectAll = toolButton("TBtn_ReSelectAll", QStringLiteral("反选"), this);
    TBtn_Save = toolButton("TBtn_Save", QStringLiteral("保存设定"), this);
    auto *tools = new QHBoxLayout;
    tools->setSpacing(2);
    for (QToolButton *b : {TBtn_Close, TBtn_Rush, TBtn_SearchEm, TBtn_SelectAll, TBtn_ReSelectAll, TBtn_Save})
        tools->addWidget(b);
    tools->addStretch(1);

    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    leftLayout->addWidget(new QLabel(QStringLiteral("部门导航树"), left));
    CbB_HumSort = new QComboBox(left);
    CbB_HumSort->setObjectName(QStringLiteral("CbB_HumSort"));
    CbB_HumSort->addItems(insurance::employeeCategories());
    // Starts with no category; FormCreate picks index 1 once the department tree has been read.
    CbB_HumSort->setCurrentIndex(-1);
    leftLayout->addWidget(CbB_HumSort);
    TV_left = new QTreeWidget(left);
    TV_left->setObjectName(QStringLiteral("TV_left"));
    TV_left->setHeaderHidden(true);
    leftLayout->addWidget(TV_left, 1);

    LV_Main = new QTreeWidget(this);
    LV_Main->setObjectName(QStringLiteral("LV_Main"));
    LV_Main->setRootIsDecorated(false);
    LV_Main->setAllColumnsShowFocus(true);
    LV_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_Main->setHeaderLabels({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("性别"), QStringLiteral("部门"),
                              QStringLiteral("职务"), QStringLiteral("身分证号"), QStringLiteral("社保号"),
                              QStringLiteral("出生年月"), QStringLiteral("户口")});
    LV_Main->header()->setSectionsClickable(true);
    platform::setListGridLines(LV_Main, true);
    // Items with an odd place in the list, counted from 0, are tinted (also after a sort).
    LV_Main->setAlternatingRowColors(true);
    LV_Main->setStyleSheet(LV_Main->styleSheet()
                           + QStringLiteral(" QTreeView { alternate-background-color: rgb(225, 240, 255); }"));
    // One width for each of the nine header labels, in the same order.
    const int widths[] = {80, 70, 40, 90, 70, 150, 90, 80, 90};
    for (int c = 0; c < 9; ++c)
        LV_Main->setColumnWidth(c, widths[c]);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(LV_Main);
    split->setStretchFactor(1, 1);
    split->setSizes({180, 720});

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(status);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel2 = new QLabel(status);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusPanel2->setMinimumWidth(80);
    status->addWidget(StatusPanel1, 1);
    status->addPermanentWidget(StatusPanel2);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 0);
    main->setSpacing(4);
    main->addLayout(tools);
    main->addWidget(split, 1);
    main->addWidget(buildSettings());
    main->addWidget(status);

    connect(TBtn_Close, &QToolButton::clicked, this, GuardedSlot(this, &TFmEditInsManBatch::TBtn_CloseClick));
    connect(TBtn_Rush, &QToolButton::clicked, this, GuardedSlot(this, &TFmEditInsManBatch::TBtn_RushClick));
    connect(TBtn_SearchEm, &QToolButton::clicked, this, GuardedSlot(this, &TFmEditInsManBatch::TBtn_SearchEmClick));
    connect(TBtn_SelectAll, &QToolButton::clicked, this, GuardedSlot(this, &TFmEditInsManBatch::TBtn_SelectAllClick));
    connect(TBtn_ReSelectAll, &QToolButton::clicked, this,
            GuardedSlot(this, &TFmEditInsManBatch::TBtn_ReSelectAllClick));
    connect(TBtn_Save, &QToolButton::clicked, this, GuardedSlot(this, &TFmEditInsManBatch::TBtn_SaveClick));
    // The clicked item is ignored here; TV_leftClick reads the tree's current item instead.
    connect(TV_left, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { TV_leftClick(); }));
    connect(LV_Main->header(), &QHeaderView::sectionClicked, this,
            GuardedSlot(this, &TFmEditInsManBatch::LV_MainColumnClick));
    resize(920, 640);
}

QWidget *TFmEditInsManBatch::buildSettings()
{
    auto *panel = new QGroupBox(this);
    SpinEdit_InsYears = new QSpinBox(panel);
    SpinEdit_InsYears->setObjectName(QStringLiteral("SpinEdit_InsYears"));
    SpinEdit_InsYears->setRange(0, 100);
    DTP_StartTime = new platform::CheckedDateEdit(panel);
    DTP_StartTime->setObjectName(QStringLiteral("DTP_StartTime"));
    DTP_EndTime = new platform::CheckedDateEdit(panel);
    DTP_EndTime->setObjectName(QStringLiteral("DTP_EndTime"));
    CbB_Sate = new QComboBox(panel);
    CbB_Sate->setObjectName(QStringLiteral("CbB_Sate"));
    CbB_Sate->addItems(insurance::insuranceStates());
    CbB_Sate->setCurrentIndex(-1);
    CbB_InsBaseMoney = numberBox("CbB_InsBaseMoney");
    CbB_YaL_Com = numberBox("CbB_YaL_Com");
    CbB_YaL_Per = numberBox("CbB_YaL_Per");
    CbB_YiL_Com = numberBox("CbB_YiL_Com");
    CbB_YiL_Per = numberBox("CbB_YiL_Per");
    CbB_SIy_Com = numberBox("CbB_SIy_Com");
    CbB_SIy_Per = numberBox("CbB_SIy_Per");
    CbB_Sey_Com = numberBox("CbB_Sey_Com");
    CbB_Sey_Per = numberBox("CbB_Sey_Per");
    CbB_Gos_Com = numberBox("CbB_Gos_Com");
    CbB_Gos_Per = numberBox("CbB_Gos_Per");
    CbB_HouseBaseMoney = numberBox("CbB_HouseBaseMoney");
    CbB_Zuf_Com = numberBox("CbB_Zuf_Com");
    CbB_Zuf_Per = numberBox("CbB_Zuf_Per");
    // The memo starts with a caption text that the user writes after; whether it is saved depends
    // on ChB_SNameMemo, passed to the save as withMemo.
    Memo_Main = new QPlainTextEdit(QStringLiteral("备注说明："), panel);
    Memo_Main->setObjectName(QStringLiteral("Memo_Main"));
    Memo_Main->setTabChangesFocus(true);
    Memo_Main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    ChB_SNameMemo = new QCheckBox(QStringLiteral("保存相同的备注说明"), panel);
    ChB_SNameMemo->setObjectName(QStringLiteral("ChB_SNameMemo"));

    auto *grid = new QGridLayout(panel);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    // Row 0 and 1: years, dates, state and the bases.
    grid->addWidget(caption(QStringLiteral("投保年限："), panel), 0, 0);
    grid->addWidget(SpinEdit_InsYears, 0, 1);
    grid->addWidget(caption(QStringLiteral("起始时间："), panel), 0, 2);
    grid->addWidget(DTP_StartTime, 0, 3);
    grid->addWidget(caption(QStringLiteral("退保时间："), panel), 0, 4);
    grid->addWidget(DTP_EndTime, 0, 5);
    grid->addWidget(caption(QStringLiteral("投保状态："), panel), 1, 0);
    grid->addWidget(CbB_Sate, 1, 1);
    grid->addWidget(caption(QStringLiteral("投保基数："), panel), 1, 2);
    grid->addWidget(CbB_InsBaseMoney, 1, 3);
    grid->addWidget(caption(QStringLiteral("住房公积金基数："), panel), 1, 4);
    grid->addWidget(CbB_HouseBaseMoney, 1, 5);
    // Then the rates: three kinds on the left, three on the right.
    const struct {
        const char *label;
        QComboBox *company;
        QComboBox *person;
    } kinds[] = {
        {"养老保险：", CbB_YaL_Com, CbB_YaL_Per}, {"医疗保险：", CbB_YiL_Com, CbB_YiL_Per},
        {"失业保险：", CbB_SIy_Com, CbB_SIy_Per}, {"生育保险：", CbB_Sey_Com, CbB_Sey_Per},
        {"工伤保险：", CbB_Gos_Com, CbB_Gos_Per}, {"住房公积金：", CbB_Zuf_Com, CbB_Zuf_Per},
    };
    // Side 0 puts the company and person headings over columns 1 and 2; side 1 puts them over
    // columns 4 and 5.
    for (int side = 0; side < 2; ++side) {
        grid->addWidget(new QLabel(QStringLiteral("单位缴纳百分比%"), panel), 2, 1 + side * 3, Qt::AlignHCenter);
        grid->addWidget(new QLabel(QStringLiteral("个人缴纳比例百分比%"), panel), 2, 2 + side * 3, Qt::AlignHCenter);
    }
    // Kinds 0 to 2 fill rows 3 to 5 on the left, and kinds 3 to 5 fill the same rows on the right.
    // For example, k = 4 gives row 3 + 1 = 4 and column 3, so its caption goes in column 3, the
    // company box in 4 and the person box in 5.
    for (int k = 0; k < 6; ++k) {
        const int row = 3 + k % 3;
        const int column = (k / 3) * 3;
        grid->addWidget(caption(QString::fromUtf8(kinds[k].label), panel), row, column);
        grid->addWidget(kinds[k].company, row, column + 1);
        grid->addWidget(kinds[k].person, row, column + 2);
    }
    auto *memo = new QVBoxLayout;
    memo->addWidget(Memo_Main, 1);
    memo->addWidget(ChB_SNameMemo);
    // The memo and its check box span rows 0 to 5 of column 6, the only column that stretches.
    grid->addLayout(memo, 0, 6, 6, 1);
    grid->setColumnStretch(6, 1);
    grid->setColumnMinimumWidth(6, 160);
    return panel;
}

// The order matters. ExchangeDefaults pairs box i with entry i of insurance::defaultColumns(), and
// SaveBatch appends the texts to numberTexts in this order.
QList<QComboBox *> TFmEditInsManBatch::defaultBoxes() const
{
    return {CbB_InsBaseMoney, CbB_YaL_Com, CbB_YaL_Per, CbB_YiL_Com, CbB_YiL_Per, CbB_SIy_Com,      CbB_SIy_Per,
            CbB_Sey_Com,      CbB_Sey_Per, CbB_Gos_Com, CbB_Gos_Per, CbB_HouseBaseMoney, CbB_Zuf_Com, CbB_Zuf_Per};
}

// The fourteen default boxes minus the two base boxes. These twelve get the rate code list, while
// the bases get the base code list.
QList<QComboBox *> TFmEditInsManBatch::rateBoxes() const
{
    QList<QComboBox *> boxes = defaultBoxes();
    boxes.removeAll(CbB_InsBaseMoney);
    boxes.removeAll(CbB_HouseBaseMoney);
    return boxes;
}

// If the tree cannot be built or holds no departments, the method returns before the category,
// dates and code lists are set, and the dialog stays mostly empty.
void TFmEditInsManBatch::FormCreate()
{
    FmEditInsManBatch = this;
    SortAscending = true;
    SortColumn = 0;
    DMhrms->InstallListInfoTip(LV_Main);
    if (!buildTree())
        return;
    TV_left->topLevelItem(0)->setExpanded(true);
    CbB_HumSort->setCurrentIndex(1);
    DTP_StartTime->setDate(platform::Clock::today());
    DTP_EndTime->setDate(platform::Clock::today());
    FillBaseInfoList(CbB_InsBaseMoney, insurance::BaseCodeList);
    FillBaseInfoList(CbB_HouseBaseMoney, insurance::BaseCodeList);
    for (QComboBox *box : rateBoxes())
        FillBaseInfoList(box, insurance::RateCodeList);
    // After filling, each box is left with no selection, so nothing shows until FormShow writes
    // the registry defaults as edit text.
    for (QComboBox *box : defaultBoxes())
        box->setCurrentIndex(-1);
}

void TFmEditInsManBatch::FormDestroy()
{
    DeptCodes.clear();
    // The shared pointer is cleared only when it still points at this window.
    if (FmEditInsManBatch == this)
        FmEditInsManBatch = nullptr;
}

// Returns false in two cases: a read that failed, which shows no box here, and a tree with no
// top-level item, which gets a notice. The busy cursor only covers the read, so it is already
// restored when the notice appears.
bool TFmEditInsManBatch::buildTree()
{
    bool read = false;
    {
        platform::BusyCursor busy;
        read = DMhrms->BuildDeptTree(TV_left, DeptCodes);
    }
    // Departments that could not be read are no proof that there are none.
    if (!read)
        return false;
    if (TV_left->topLevelItemCount() > 0)
        return true;
    platform::notice(Hint, QStringLiteral("您还没有新建任何【部门】!") + u'\r'
                               + QStringLiteral("请到工具模块的【基本信息】设置部门信息"));
    return false;
}

bool TFmEditInsManBatch::FillBaseInfoList(QComboBox *box, int listType)
{
    return DMhrms->FillCodeList(QStringLiteral("sthrmsBaseInfo"), QStringLiteral("sName"), QStringLiteral("iBaseInfoID"),
                                box, insurance::codeListWhere(listType));
}

void TFmEditInsManBatch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show; later shows keep whatever the user typed.
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
    }
}

void TFmEditInsManBatch::FormShow() { ExchangeDefaults(false); }

// defaultColumns() needs an entry for each of the fourteen boxes, in the same order. Loading sets
// the edit text rather than choosing an entry, so any stored text shows as it was saved.
void TFmEditInsManBatch::ExchangeDefaults(bool save)
{
    const QList<QComboBox *> boxes = defaultBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        const QString name = insurance::defaultColumns().at(i).regName;
        if (save)
            DMhrms->SetRegValue(name, boxes.at(i)->currentText());
        else
            boxes.at(i)->setEditText(DMhrms->GetRegValue(name));
    }
}

// Any kind other than SearchKind builds a category statement from the department code held in
// deptOrSql's text. On a database error a box is shown and both the list and m_listed keep their
// earlier content.
void TFmEditInsManBatch::LoadEmployeeList(const platform::SqlStatement &deptOrSql, QTreeWidget *list, int kind)
{
    const platform::SqlStatement statement =
        kind == insurance::SearchKind ? deptOrSql : insurance::categoryStatement(kind, deptOrSql.text());
    QList<insurance::BatchEmployee> employees;
    try {
        platform::BusyCursor busy;
        employees = insurance::readEmployees(DMhrms->ADOConnectionHrms, statement);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    // The resulting statement is kept, rather than deptOrSql, so readListAgain can pass it back as
    // SearchKind and run it unchanged.
    m_listed = statement;
    StatusPanel2->setText(QString::number(employees.size()) + QStringLiteral(" 人"));
    list->setUpdatesEnabled(false);
    list->clear();
    for (const insurance::BatchEmployee &e : employees) {
        auto *item = new QTreeWidgetItem(
            list, {e.emplyNo, e.name, e.sex, e.dept, e.title, e.idCard, e.insuranceNo, e.birthDay, e.huKou});
        item->setData(0, IdRole, e.id);
        item->setData(0, DeptNoRole, e.deptNo);
        // Every row starts ticked; the select and invert buttons and readListAgain change the
        // ticks later.
        item->setCheckState(0, Qt::Checked);
    }
    list->setUpdatesEnabled(true);
}

void TFmEditInsManBatch::TV_leftClick()
{
    const QTreeWidgetItem *node = TV_left->currentItem();
    if (!node)
        return;
    // The department code comes from DeptCodes for this node, and the category is the combo box's
    // index.
    LoadEmployeeList(platform::SqlStatement(TDMhrms::TreeNodeCode(DeptCodes, node)), LV_Main,
                     CbB_HumSort->currentIndex());
}

void TFmEditInsManBatch::TBtn_SearchEmClick()
{
    // An empty result, for example a cancelled search, leaves the list as it is.
    if (const std::optional<platform::SqlStatement> statement = RunSingleSearch(this))
        LoadEmployeeList(*statement, LV_Main, insurance::SearchKind);
}

void TFmEditInsManBatch::TBtn_RushClick()
{
    // Only the tree is rebuilt; the employee list keeps its rows.
    if (buildTree())
        TV_left->topLevelItem(0)->setExpanded(true);
}

void TFmEditInsManBatch::TBtn_SelectAllClick() { TDMhrms::CheckAllItems(LV_Main, 0); }

void TFmEditInsManBatch::TBtn_ReSelectAllClick() { TDMhrms::InvertChecks(LV_Main, 0); }

void TFmEditInsManBatch::TBtn_CloseClick() { close(); }

void TFmEditInsManBatch::LV_MainColumnClick(int column)
{
    DMhrms->ListColumnClick(SortColumn, SortAscending, LV_Main, column);
    // The icon is chosen from SortAscending as it stands after ListColumnClick: icon 0 for
    // ascending, icon 1 otherwise.
    LV_Main->headerItem()->setIcon(column, DMhrms->ilCommon.icon(SortAscending ? 0 : 1));
}

void TFmEditInsManBatch::TBtn_SaveClick()
{
    // Blank boxes become 0 before the question, so even a cancelled save leaves them filled.
    for (QComboBox *box : defaultBoxes())
        if (isBlank(box))
            box->setEditText(QStringLiteral("0"));
    if (platform::ask(QStringLiteral("确认"), QStringLiteral("确认要批量保存投保人员设定？确认"),
                      platform::DialogIcon::Question, platform::Ok | platform::Cancel)
        != platform::Ok)
        return;
    // The state is checked only after the user confirms. Index -1 means no state has been chosen.
    if (CbB_Sate->currentIndex() < 0) {
        platform::notice(Hint, QStringLiteral("请选择投保状态！"));
        return;
    }
    {
        platform::BusyCursor busy;
        SaveBatch(LV_Main);
    }
    // The registry defaults are written after every confirmed save, whatever SaveBatch reported.
    ExchangeDefaults(true);
}

void TFmEditInsManBatch::SaveBatch(QTreeWidget *list)
{
    // An empty list gets a notice; a list with no ticked rows returns silently below.
    if (list->topLevelItemCount() == 0) {
        platform::notice(Hint, QStringLiteral("请先选择部门及员工(打勾即可)！"));
        return;
    }
    QList<insurance::BatchEmployee> ticked;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked.append(listedEmployee(list->topLevelItem(i)));
    if (ticked.isEmpty())
        return;
    insurance::BatchSettings settings;
    settings.insYears = SpinEdit_InsYears->value();
    // Each date goes with its check flag, so an unchecked date is still passed along with the flag
    // false.
    settings.start = {DTP_StartTime->isChecked(), DTP_StartTime->date()};
    settings.end = {DTP_EndTime->isChecked(), DTP_EndTime->date()};
    settings.state = CbB_Sate->currentText();
    for (QComboBox *box : defaultBoxes())
        settings.numberTexts.append(box->currentText());
    settings.withMemo = ChB_SNameMemo->isChecked();
    settings.memo = Memo_Main->toPlainText();
    const platform::Outcome<int> saved = insurance::saveBatch(DMhrms->ADOConnectionHrms, ticked, settings);
    if (platform::succeeded(saved))
        StatusPanel1->setText(QStringLiteral("已保存 ") + QString::number(*saved) + QStringLiteral(" 人的社保设定"));
    else if (saved.notice() == platform::RecordChangedError::notice())
        readListAgain(list);
}

void TFmEditInsManBatch::readListAgain(QTreeWidget *list)
{
    // With no statement, nothing has been listed yet, and the rows stay as they are.
    if (!m_listed)
        return;
    // Ticks are remembered by employee id. After the reload, which ticks every row, they are put
    // back; an id that was not listed before stays ticked. For example, if 7 was ticked and 9 was
    // not, and the reload brings 7, 9 and 12, the result is 7 ticked, 9 unticked and 12 ticked.
    QHash<int, Qt::CheckState> ticks;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ticks.insert(list->topLevelItem(i)->data(0, IdRole).toInt(), list->topLevelItem(i)->checkState(0));
    LoadEmployeeList(*m_listed, list, insurance::SearchKind);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        item->setCheckState(0, ticks.value(item->data(0, IdRole).toInt(), Qt::Checked));
    }
}

void TFmEditInsManBatch::blankBecomesZero(QComboBox *box)
{
    if (isBlank(box))
        box->setEditText(QStringLiteral("0"));
}

// A blank box first gets "0". A digit or '-' selects that 0 so the key replaces it, while any
// other key puts the cursor after it. The return value says whether the key may go through:
// digits, '-' and backspace always may, and '.' may only in a rate box whose text has no point
// yet. For example, '.' in an empty rate box gives "0.", but a base box refuses it.
bool TFmEditInsManBatch::numberKeyPress(QComboBox *box, QChar key, bool rate)
{
    const bool digit = key >= u'0' && key <= u'9';
    if (isBlank(box)) {
        box->setEditText(QStringLiteral("0"));
        // A digit or a sign takes the place of the 0; a point follows it.
        if (digit || key == u'-')
            box->lineEdit()->selectAll();
        else
            box->lineEdit()->end(false);
    }
    if (digit || key == u'-' || key == Backspace)
        return true;
    return rate && key == u'.' && !box->currentText().contains(u'.');
}

bool TFmEditInsManBatch::CbB_YaL_ComKeyPress(QComboBox *box, QChar key) { return numberKeyPress(box, key, true); }

void TFmEditInsManBatch::CbB_YaL_ComExit(QComboBox *box) { blankBecomesZero(box); }

bool TFmEditInsManBatch::CbB_InsBaseMoneyKeyPress(QChar key) { return numberKeyPress(CbB_InsBaseMoney, key, false); }

void TFmEditInsManBatch::CbB_InsBaseMoneyExit() { blankBecomesZero(CbB_InsBaseMoney); }

bool TFmEditInsManBatch::CbB_HouseBaseMoneyKeyPress(QChar key) { return numberKeyPress(CbB_HouseBaseMoney, key, false); }

void TFmEditInsManBatch::CbB_HouseBaseMoneyExit() { blankBecomesZero(CbB_HouseBaseMoney); }

bool TFmEditInsManBatch::eventFilter(QObject *watched, QEvent *event)
{
    // Objects that are not a number box's line edit pass straight to the base filter.
    QComboBox *box = m_numberBoxes.value(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    bool refused = false;
    RunGuarded([&] {
        if (event->type() == QEvent::KeyPress) {
            const auto *press = static_cast<QKeyEvent *>(event);
            QChar key;
            // Backspace has no printable text, so it is mapped to the class's Backspace character.
            // Keys with no printable first character return early and are never refused.
            if (press->key() == Qt::Key_Backspace)
                key = Backspace;
            else if (!press->text().isEmpty() && press->text().at(0).isPrint())
                key = press->text().at(0);
            else
                return; // moving keys and shortcuts pass
            const bool taken = box == CbB_InsBaseMoney       ? CbB_InsBaseMoneyKeyPress(key)
                               : box == CbB_HouseBaseMoney ? CbB_HouseBaseMoneyKeyPress(key)
                                                           : CbB_YaL_ComKeyPress(box, key);
            refused = !taken;
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            if (box == CbB_InsBaseMoney)
                CbB_InsBaseMoneyExit();
            else if (box == CbB_HouseBaseMoney)
                CbB_HouseBaseMoneyExit();
            else
                CbB_YaL_ComExit(box);
        }
    });
    // Returning true eats the key, so a refused character never reaches the line edit.
    return refused || QDialog::eventFilter(watched, event);
}

void ShowEditInsManBatch(QWidget *owner)
{
    // The destructor runs FormDestroy, which clears FmEditInsManBatch once the modal run ends.
    auto *window = new TFmEditInsManBatch(owner);
    platform::dialogs().runModal(*window);
    delete window;
}
