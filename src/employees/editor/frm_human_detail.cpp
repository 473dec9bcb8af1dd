/*
 * Edits one employee record in a fixed-size dialog. The boxes come from three spec tables and the
 * employee column list, and each is registered under its lowercased column name so that loading,
 * clearing and saving can walk the columns by name. The record id, status flag and number seed sit
 * in "tag" properties, and the row versions sit in fields, all kept between loading and saving.
 * Leaving a date or ID box triggers derived values through a zero-delay timer. The constructor
 * builds and fills the widgets, the first show loads rights and then a record or a blank form, and
 * every close goes through SBtn_CloseClick.
 */
#include "employees/editor/frm_human_detail.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/frm_dept_select.h"
#include "core/rights/operation_rights.h"
#include "employees/editor/employee_record_rules.h"
#include "employees/employee_table.h"
#include "employees/photo/fm_show_picture.h"
#include "platform/clock.h"
#include "platform/db/row_version.h"
#include "platform/program_folder.h"
#include "platform/text/date_text.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/box_text.h"
#include "platform/widgets/date_mask_edit.h"
#include "platform/widgets/key_move_click.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

using namespace employee_editor;

namespace {

const QString Hint = QStringLiteral("提示");
const QString TagProperty = QStringLiteral("tag");
// Client size fixed in the constructor; the width changes only in setDeptListOpen.
constexpr int ClientWidth = 563;
constexpr int ClientHeight = 527;
// Window widths with and without the department list, measured with the frame; setDeptListOpen
// subtracts the frame width (571 - 563 = 8).
constexpr int WidthWithList = 782;
constexpr int WidthWithoutList = 571;
// The iType value in the where clause that fills the pair-name combos in FormCreate.
constexpr int PairNamesList = 119;

// Combo is editable, FixedCombo only offers its items, Date becomes a DateMaskEdit watched for
// focus-out, and Memo becomes a plain text edit.
enum class BoxKind { Edit, Combo, FixedCombo, Date, Memo };

// One box: its column name (matched case-insensitively), the widget's object name, the widget
// kind, and a caption used instead of the column's own when not null.
struct BoxSpec {
    const char *column;
    const char *objectName;
    BoxKind kind;
    const char *caption; // where the column's own caption does not serve
};

// The boxes of the basic and supplementary pages, in their order on the page.
const QList<BoxSpec> &basicBoxes()
{
    // Built once on first call, so the pointers that findSpec returns stay valid for the whole
    // run.
    static const QList<BoxSpec> boxes = {
        {"sSex", "CB_Sex", BoxKind::FixedCombo, nullptr},
        {"sMarried", "CB_Married", BoxKind::Combo, nullptr},
        {"sBirthDay", "DEdt_BirthDay", BoxKind::Date, nullptr},
        {"sNation", "CB_Nation", BoxKind::Combo, nullptr},
        {"sPolity", "CB_Polity", BoxKind::Combo, nullptr},
        {"sIDCard", "edtIDCard", BoxKind::Edit, nullptr},
        {"sHuKou", "CB_HuKou", BoxKind::Combo, nullptr},
        {"sNative", "CB_Native", BoxKind::Combo, nullptr},
        {"sInsuranceNo", "Edt_InsuranceNo", BoxKind::Edit, nullptr},
        {"sPostCode", "Edt_PostCode", BoxKind::Edit, nullptr},
        {"sEmail", "Edt_Email", BoxKind::Edit, nullptr},
        {"sEducate", "CB_Educate", BoxKind::Combo, nullptr},
        {"sProfession", "CB_Profession", BoxKind::Combo, nullptr},
        {"sPhone", "Edt_Phone", BoxKind::Edit, nullptr},
        {"sCollege", "Edt_College", BoxKind::Edit, nullptr},
        {"sTitle", "CB_Title", BoxKind::Combo, nullptr},
        {"sTechTitle", "CB_TechTitle", BoxKind::Combo, nullptr},
        {"sOfficeRank", "CB_OfficeRank", BoxKind::Combo, nullptr},
        {"sComputerLevel", "CB_ComputerLevel", BoxKind::Combo, "计算机水平："},
        {"sLanguage", "CB_Language", BoxKind::Combo, nullptr},
        {"sForeignLangLevel", "CB_ForeignLangLevel", BoxKind::Combo, nullptr},
        {"sWorkTime", "DEdt_WorkTime", BoxKind::Date, "参加工作时间："},
        {"iWorkAge", "edtWorkAge", BoxKind::Edit, nullptr},
        {"sPostAddress", "Edt_PostAddress", BoxKind::Edit, nullptr},
        {"sSpecialSkill", "Edt_SpecialSkill", BoxKind::Edit, nullptr},
        {"sMemo", "Memo_Memo", BoxKind::Memo, nullptr},
    };
    return boxes;
}

// The supplementary page's grid; sReserved is the lunar birthday box that buildSupplementPage
// keeps as edtBirthdayYL.
const QList<BoxSpec> &supplementBoxes()
{
    static const QList<BoxSpec> boxes = {
        {"sInTime", "DEdt_InTime", BoxKind::Date, nullptr},
        {"sOutTime", "DEdt_OutTime", BoxKind::Date, nullptr},
        {"iWorkAgeInCorp", "edtWorkAgeInCorp", BoxKind::Edit, nullptr},
        {"sSignTime", "DEdt_SignTime", BoxKind::Date, nullptr},
        {"sNoSignTime", "DEdt_NoSignTime", BoxKind::Date, nullptr},
        {"sSalaryRank", "CB_SalaryRank", BoxKind::Combo, nullptr},
        {"sBankName", "CB_BankName", BoxKind::Combo, nullptr},
        {"sBankNo", "Edt_BankNo", BoxKind::Edit, nullptr},
        {"sReserved", "edtBirthdayYL", BoxKind::Date, nullptr},
        {"sResume", "Memo_Resume", BoxKind::Memo, nullptr},
    };
    return boxes;
}

// The boxes of the post group on the supplementary page, laid out two per row.
const QList<BoxSpec> &postBoxes()
{
    static const QList<BoxSpec> boxes = {
        {"sHireForm", "CB_HireForm", BoxKind::Combo, nullptr},
        {"sSignTimeFirst", "DEdt_SignTimeFirst", BoxKind::Date, nullptr},
        {"sServer3", "CB_Server3", BoxKind::Combo, nullptr},
        {"sServer4", "CB_Server4", BoxKind::Combo, nullptr},
        {"sServer1", "CB_Server1", BoxKind::Combo, nullptr},
        {"sServer2", "DEdt_Server2", BoxKind::Date, nullptr},
        {"fTitleCount", "Edt_TitleCount", BoxKind::Edit, nullptr},
    };
    return boxes;
}

// Searches the basic, supplementary and post tables in that order and returns the first
// case-insensitive match. Columns outside them, such as sEmplyNo, sName, sDept, sPost and the
// custom columns, give nullptr, and makeBox then chooses their kind itself.
const BoxSpec *findSpec(const QString &column)
{
    for (const QList<BoxSpec> *list : {&basicBoxes(), &supplementBoxes(), &postBoxes()})
        for (const BoxSpec &spec : *list)
            if (column.compare(QLatin1String(spec.column), Qt::CaseInsensitive) == 0)
                return &spec;
    return nullptr;
}

QString captionOf(const QString &column)
{
    // An override caption in the spec wins; otherwise the employee column's caption; an unknown
    // column gets an empty caption.
    if (const BoxSpec *spec = findSpec(column); spec && spec->caption)
        return QString::fromUtf8(spec->caption);
    const EmployeeColumn *c = FindEmployeeColumn(column);
    return c ? c->caption : QString();
}

// Columns the window keeps outside its boxes.
bool isStateColumn(const QString &column)
{
    // These columns never go into or come out of a box. showLoaded, ClearForNew and SBtn_SaveClick
    // skip them, and the window carries them in Lbl_ID, Lbl_sSortNo, PhotoType and the status tag
    // instead.
    for (const char *name : {"iEmplyID", "sDeptNo", "sPhotoType", "iflag", "iImageindex"})
        if (column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isZeroWhenEmpty(const QString &column)
{
    // Both work ages and every column starting with "fCustom" (fCustom1 to fCustom4) hold "0"
    // rather than an empty text, both on clearing and before saving.
    return column.compare(QLatin1String("iWorkAge"), Qt::CaseInsensitive) == 0
           || column.compare(QLatin1String("iWorkAgeInCorp"), Qt::CaseInsensitive) == 0
           || column.startsWith(QLatin1String("fCustom"), Qt::CaseInsensitive);
}

QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QToolButton *toolButton(const char *name, const QString &text, QWidget *parent)
{
    // A flat, text-only tool button; the object name lets the window's buttons be found by name.
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// Odd rows EEEEEE, the others white.
void bandRows(QTreeWidget *list)
{
    list->setAlternatingRowColors(true);
    QPalette banding = list->palette();
    banding.setColor(QPalette::Base, Qt::white);
    banding.setColor(QPalette::AlternateBase, QColor(0xEE, 0xEE, 0xEE));
    list->setPalette(banding);
}

// A flat, read-only list with banded rows where focus and selection cover the whole row;
// double-clicks and keys never open an editor.
QTreeWidget *subRecordList(const char *name, const QStringList &captions, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(captions);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bandRows(list);
    return list;
}

// A sub-record page: its list and, with a name prefix, the buttons "增加",
// "编辑", "删除", "刷新" (prefix + "Add", "Edit", "Delete", "Refresh").
QWidget *listPage(QTreeWidget *list, const char *buttonPrefix, QList<QPushButton *> *buttons, QWidget *parent)
{
    // With a null prefix the page holds only the list and buttons is never touched, so nullptr may
    // then be passed for it.
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(list, 1);
    if (buttonPrefix) {
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        const struct {
            const char *suffix;
            QString text;
        } specs[] = {{"Add", QStringLiteral("增加(&N)")},
                     {"Edit", QStringLiteral("编辑(&E)")},
                     {"Delete", QStringLiteral("删除(&D)")},
                     {"Refresh", QStringLiteral("刷新(&R)")}};
        for (const auto &spec : specs) {
            auto *button = new QPushButton(spec.text, page);
            button->setObjectName(QString::fromLatin1(buttonPrefix) + QString::fromLatin1(spec.suffix));
            button->setAutoDefault(false);
            // Every sub-record button starts disabled and is enabled only through
            // EnableSubRecordButtons.
            button->setEnabled(false);
            row->addWidget(button);
            // Appended in the order Add, Edit, Delete, Refresh, so the member lists can be indexed
            // in that order.
            buttons->append(button);
        }
        layout->addLayout(row);
    }
    return page;
}

void errorBox(const QString &text)
{
    // Error-icon notice under the database error caption, used for field checks and date
    // conversion errors.
    platform::notice(DbMessages::ErrorCaption, text, platform::DialogIcon::Error);
}

} // namespace

TFrmHumanDetail::TFrmHumanDetail(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmHumanDetail"));
    setWindowTitle(QStringLiteral("人员信息"));
    // A fixed-size dialog whose title bar carries only the close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    // Every widget and box must exist before setFixedSize, InstallEnterKeyPress and FormCreate,
    // which fill and use them by column name.
    buildWindow();
    setFixedSize(ClientWidth, ClientHeight);
    DMhrms->InstallEnterKeyPress(this);
    watchSearchBoxes();
    // FormCreate fills the combos only. Loading waits for the first show, because ShowHumanDetail
    // sets the record id after construction.
    FormCreate();
}

// The kind comes from the spec; without one, date-typed employee columns get a date box, sPost
// gets an editable combo, and everything else gets a line edit. The widget goes into m_boxes under
// the lowercased column, so box() finds it in any case, and a second call for the same column
// replaces the earlier entry.
QWidget *TFrmHumanDetail::makeBox(const QString &column)
{
    const BoxSpec *spec = findSpec(column);
    QWidget *w = nullptr;
    BoxKind kind = spec ? spec->kind : BoxKind::Edit;
    if (!spec) {
        const EmployeeColumn *c = FindEmployeeColumn(column);
        if (c && c->type == EmployeeColumnType::Date)
            kind = BoxKind::Date;
        else if (column.compare(QLatin1String("sPost"), Qt::CaseInsensitive) == 0)
            kind = BoxKind::Combo;
    }
    switch (kind) {
    case BoxKind::Edit: w = new QLineEdit(this); break;
    case BoxKind::Combo:
    case BoxKind::FixedCombo: {
        auto *combo = new QComboBox(this);
        // NoInsert stops a typed text from being added to the list; FixedCombo boxes also refuse
        // free text.
        combo->setEditable(kind == BoxKind::Combo);
        combo->setInsertPolicy(QComboBox::NoInsert);
        w = combo;
        break;
    }
    case BoxKind::Date: {
        auto *date = new platform::DateMaskEdit(this);
        // The dialog watches every date box so that leaving one runs afterLeaving.
        date->installEventFilter(this);
        w = date;
        break;
    }
    case BoxKind::Memo: w = new QPlainTextEdit(this); break;
    }
    // Without a spec the object name stays empty, and the caller names the widget, as the top
    // panel and the custom page do.
    if (spec)
        w->setObjectName(QString::fromLatin1(spec->objectName));
    m_boxes.insert(column.toLower(), w);
    return w;
}

void TFrmHumanDetail::buildWindow()
{
    // Hidden holders: Lbl_ID's tag is the record id (0 until set, -1 for a new record), and
    // Lbl_sSortNo's text is the department code sent with the save.
    Lbl_ID = new QLabel(this);
    Lbl_ID->setObjectName(QStringLiteral("Lbl_ID"));
    Lbl_ID->setProperty("tag", 0);
    Lbl_ID->hide();
    Lbl_sSortNo = new QLabel(QStringLiteral("0001"), this);
    Lbl_sSortNo->setObjectName(QStringLiteral("Lbl_sSortNo"));
    Lbl_sSortNo->hide();

    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(4);
    auto *left = new QVBoxLayout;
    left->setSpacing(3);
    left->addWidget(buildToolBar());
    left->addWidget(buildTopPanel());
    left->addWidget(buildSettingsPanel());

    // The tab order fixes the indexes passed to EnableSubRecordButtons: 0 basic, 1 supplementary,
    // 2 work experience, 3 relations, 4 to 7 the lists without buttons, 8 custom.
    PageControlHuman = new QTabWidget(this);
    PageControlHuman->setObjectName(QStringLiteral("PageControlHuman"));
    PageControlHuman->setUsesScrollButtons(true);
    PageControlHuman->addTab(buildBasicPage(), QStringLiteral("基本档案"));
    PageControlHuman->addTab(buildSupplementPage(), QStringLiteral("补充信息"));
    LV_WorkExp = subRecordList("LV_WorkExp", {"开始日期", "结束日期", "工作单位", "部门", "职务", "级别", "附加说明"}, this);
    LV_RelationShip = subRecordList(
        "LV_RelationShip", {"姓名", "与本人关系", "工作单位", "部门", "职务", "联系电话", "政治面貌", "附加说明"}, this);
    LV_Trains = subRecordList("LV_Trains", {"所在部门", "开始日期", "结束日期", "培训主题", "培训师", "培训说明", "个人说明"},
                              this);
    LV_RewPun = subRecordList("LV_RewPun",
                              {"类别", "状态", "所在部门", "名称", "奖惩内容", "原因", "批准部门", "批准人", "签发时间",
                               "生效时间", "撤销时间", "撤销原因", "备注说明"},
                              this);
    LV_PosChange = subRecordList("LV_PosChange",
                                 {"调动类型", "调动前部门", "调动前职务", "调动后部门", "调动后职务", "调动时间",
                                  "调动原因", "经办人", "备注说明"},
                                 this);
    LV_ControlHuman = subRecordList(
        "LV_ControlHuman", {"考评时所在部门", "考评主题", "考评内容", "考评结果", "考评人", "考评日期", "附加说明"}, this);
    PageControlHuman->addTab(listPage(LV_WorkExp, "Btn_WorkExp", &Btn_WorkExp, this), QStringLiteral("工作经历"));
    PageControlHuman->addTab(listPage(LV_RelationShip, "Btn_RelationShip", &Btn_RelationShip, this),
                             QStringLiteral("社会关系"));
    // Training, rewards, transfers and evaluations are lists only, with no buttons.
    PageControlHuman->addTab(listPage(LV_Trains, nullptr, nullptr, this), QStringLiteral("培训"));
    PageControlHuman->addTab(listPage(LV_RewPun, nullptr, nullptr, this), QStringLiteral("奖惩"));
    PageControlHuman->addTab(listPage(LV_PosChange, nullptr, nullptr, this), QStringLiteral("调动"));
    PageControlHuman->addTab(listPage(LV_ControlHuman, nullptr, nullptr, this), QStringLiteral("考评"));
    PageControlHuman->addTab(buildCustomPage(), QStringLiteral("自定义"));
    for (QTreeWidget *list : {LV_WorkExp, LV_RelationShip, LV_Trains, LV_RewPun, LV_PosChange, LV_ControlHuman})
        DMhrms->InstallListInfoTip(list);
    left->addWidget(PageControlHuman, 1);
    main->addLayout(left, 1);
    main->addWidget(buildDeptListPanel());

    connect(SBtn_New, &QToolButton::clicked, this, GuardedSlot(this, &TFrmHumanDetail::SBtn_NewClick));
    // The lambda drops SBtn_SaveClick's bool result, which only askToSaveBeforeClosing uses.
    connect(SBtn_Save, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_SaveClick(); }));
    connect(SBtn_Close, &QToolButton::clicked, this, GuardedSlot(this, &TFrmHumanDetail::SBtn_CloseClick));
    connect(Sbtn_Print, &QToolButton::clicked, this, GuardedSlot(this, &TFrmHumanDetail::Sbtn_PrintClick));
    connect(Sbtn_Set, &QToolButton::clicked, this, GuardedSlot(this, &TFrmHumanDetail::Sbtn_SetClick));
    connect(SBtn_HumanList, &QToolButton::clicked, this, GuardedSlot(this, &TFrmHumanDetail::SBtn_HumanListClick));
    connect(sbDept, &QToolButton::clicked, this, GuardedSlot(this, &TFrmHumanDetail::sbDeptClick));
    platform::readOnActivated(CB_PostType, this, [this] { CB_PostTypeChange(); });
    connect(ChB_SearchByEmNo, &QCheckBox::clicked, this, GuardedSlot(this, [this] { ChB_SearchByEmNoClick(); }));
    connect(ChB_SearchByEmName, &QCheckBox::clicked, this, GuardedSlot(this, [this] { ChB_SearchByEmNameClick(); }));
    connect(ChB_RemindByYl, &QCheckBox::clicked, this, GuardedSlot(this, [this] { ChB_RemindByYlClick(); }));
    // Placed after the pages are built, because box() gives nullptr before makeBox has run. The ID
    // box is watched for focus-out and the two work-age boxes for focus-in.
    for (const char *column : {"sIDCard", "iWorkAge", "iWorkAgeInCorp"})
        box(QString::fromLatin1(column))->installEventFilter(this);
    connectPages();
}

QWidget *TFrmHumanDetail::buildToolBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    SBtn_New = toolButton("SBtn_New", QStringLiteral("新增"), bar);
    SBtn_Save = toolButton("SBtn_Save", QStringLiteral("保存"), bar);
    SBtn_Close = toolButton("SBtn_Close", QStringLiteral("关闭"), bar);
    Sbtn_Print = toolButton("Sbtn_Print", QStringLiteral("打印"), bar);
    SBtn_HumanList = toolButton("SBtn_HumanList", QStringLiteral("列表"), bar);
    Sbtn_Set = toolButton("Sbtn_Set", QStringLiteral("设置"), bar);
    // Checked while the settings panel is open; Sbtn_SetClick reads the state.
    Sbtn_Set->setCheckable(true);
    SBtn_HumanList->setCheckable(true); // down while the department list is open
    for (QToolButton *b : {SBtn_New, SBtn_Save, SBtn_Close, Sbtn_Print, SBtn_HumanList, Sbtn_Set})
        row->addWidget(b);
    row->addStretch(1);
    return bar;
}

QWidget *TFrmHumanDetail::buildTopPanel()
{
    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(3);
    // The cast expects makeBox to have made a line edit for sEmplyNo. Its tag of 0 is the number
    // seed, which NewEmployeeNo may set later.
    edtEmplyNo = qobject_cast<QLineEdit *>(makeBox(QStringLiteral("sEmplyNo")));
    edtEmplyNo->setObjectName(QStringLiteral("edtEmplyNo"));
    edtEmplyNo->setProperty("tag", 0);
    edtName = qobject_cast<QLineEdit *>(makeBox(QStringLiteral("sName")));
    edtName->setObjectName(QStringLiteral("edtName"));
    edtDept = qobject_cast<QLineEdit *>(makeBox(QStringLiteral("sDept")));
    edtDept->setObjectName(QStringLiteral("edtDept"));
    // The department is only set by the picker in sbDeptClick, which also supplies the department
    // code and the headcount figures.
    edtDept->setReadOnly(true);
    sbDept = new QToolButton(panel);
    sbDept->setObjectName(QStringLiteral("sbDept"));
    sbDept->setText(QStringLiteral("…"));
    sbDept->setToolTip(QStringLiteral("选择人员所属部门"));
    row->addWidget(captionLabel(QStringLiteral("编号："), panel));
    row->addWidget(edtEmplyNo, 2);
    row->addWidget(captionLabel(QStringLiteral("姓名："), panel));
    row->addWidget(edtName, 2);
    row->addWidget(captionLabel(QStringLiteral("所属部门："), panel));
    row->addWidget(edtDept, 3);
    row->addWidget(sbDept);
    return panel;
}

// Search mode, lunar reminder and auto-calculation switches. AutoQA and AutoQAA gate the two
// work-age calculations, and AutoInfoIDcard gates the ID-card check.
QWidget *TFrmHumanDetail::buildSettingsPanel()
{
    Pnl_Set = new QFrame(this);
    Pnl_Set->setObjectName(QStringLiteral("Pnl_Set"));
    Pnl_Set->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(Pnl_Set);
    grid->setContentsMargins(4, 2, 4, 2);
    auto check = [this](const char *name, const QString &text, bool on) {
        auto *c = new QCheckBox(text, Pnl_Set);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(on);
        return c;
    };
    ChB_SearchByEmNo = check("ChB_SearchByEmNo", QStringLiteral("按编号"), false);
    ChB_SearchByEmName = check("ChB_SearchByEmName", QStringLiteral("按姓名"), false);
    ChB_AutoQA = check("ChB_AutoQA", QStringLiteral("工龄"), true);
    ChB_AutoQAA = check("ChB_AutoQAA", QStringLiteral("本单位工龄"), true);
    ChB_RemindByYl = check("ChB_RemindByYl", QStringLiteral("按阴历生日提醒"), false);
    // The tag mirrors the check state as 0 or 1 and is the value that the save sends.
    ChB_RemindByYl->setProperty("tag", 0);
    ChB_AutoInfoIDcard = check("ChB_AutoInfoIDcard", QStringLiteral("检测身份号 "), true);
    grid->addWidget(new QLabel(QStringLiteral("录入查询人员："), Pnl_Set), 0, 0);
    grid->addWidget(ChB_SearchByEmNo, 0, 1);
    grid->addWidget(ChB_SearchByEmName, 0, 2);
    grid->addWidget(ChB_RemindByYl, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("自动计算："), Pnl_Set), 1, 0);
    grid->addWidget(ChB_AutoQA, 1, 1);
    grid->addWidget(ChB_AutoQAA, 1, 2);
    grid->addWidget(ChB_AutoInfoIDcard, 1, 3);
    Pnl_Set->hide();
    return Pnl_Set;
}

// Pairs of caption and box fill grid columns 0 to 3, two per row. The memo, sPostAddress and
// sSpecialSkill each take a full row over columns 1 to 5, starting a new row if a pair was half
// filled.
QWidget *TFrmHumanDetail::buildBasicPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    // Two columns of caption and box; the photo and the status at the right.
    const QList<BoxSpec> &boxes = basicBoxes();
    int row = 0;
    int column = 0;
    for (const BoxSpec &spec : boxes) {
        const QString name = QString::fromLatin1(spec.column);
        QWidget *w = makeBox(name);
        // Worked layout: the first 23 entries end with iWorkAge alone at row 11. sPostAddress then
        // moves to row 12, sSpecialSkill goes to row 13 and sMemo to row 14, which leaves row = 15
        // for the row stretch.
        if (spec.kind == BoxKind::Memo || name == QLatin1String("sPostAddress") || name == QLatin1String("sSpecialSkill")) {
            if (column != 0)
                ++row;
            grid->addWidget(captionLabel(captionOf(name), page), row, 0, Qt::AlignRight | Qt::AlignTop);
            grid->addWidget(w, row, 1, 1, 5);
            ++row;
            column = 0;
            continue;
        }
        grid->addWidget(captionLabel(captionOf(name), page), row, column * 2);
        grid->addWidget(w, row, column * 2 + 1);
        column = 1 - column;
        if (column == 0)
            ++row;
    }
    // These casts rely on sSex being a FixedCombo and sMarried a Combo in basicBoxes.
    qobject_cast<QComboBox *>(box(QStringLiteral("sSex")))->addItems({QStringLiteral("男"), QStringLiteral("女")});
    qobject_cast<QComboBox *>(box(QStringLiteral("sMarried")))
        ->addItems({QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离异"), QStringLiteral("丧偶")});

    auto *side = new QVBoxLayout;
    side->setSpacing(3);
    imgPhoto = new QLabel(QStringLiteral("双击选择照片"), page);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setToolTip(QStringLiteral("双击选择照片，建议115X90像素"));
    imgPhoto->setFixedSize(92, 115);
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setAlignment(Qt::AlignCenter);
    imgPhoto->setScaledContents(true);
    imgPhoto->setCursor(Qt::PointingHandCursor);
    // Watched for double-clicks, which open the photo file chooser.
    imgPhoto->installEventFilter(this);
    side->addWidget(imgPhoto, 0, Qt::AlignHCenter);
    CB_PostType = new QComboBox(page);
    CB_PostType->setObjectName(QStringLiteral("CB_PostType"));
    // Each status's flag becomes item data, so findData maps a stored flag back to its entry.
    for (const EmployeeStatus &status : EmployeeStatuses())
        CB_PostType->addItem(status.boxCaption, status.flag);
    // The tag holds the status code that statusCode() returns and the save sends. It changes only
    // through setStatusEntry, showLoaded and CB_PostTypeChange.
    CB_PostType->setProperty("tag", 0);
    // sPost has no spec, so makeBox makes an editable combo for it; its list is refilled per
    // status by fillCategories.
    cbPost = qobject_cast<QComboBox *>(makeBox(QStringLiteral("sPost")));
    cbPost->setObjectName(QStringLiteral("cbPost"));
    cbPost->setEditable(true);
    side->addWidget(new QLabel(QStringLiteral("员工状态："), page));
    side->addWidget(CB_PostType);
    side->addWidget(new QLabel(QStringLiteral("类别："), page));
    side->addWidget(cbPost);
    side->addStretch(1);
    // The photo and status column spans grid rows 0 to 7 in columns 4 and 5, above the full-width
    // rows, which start at row 12.
    grid->addLayout(side, 0, 4, 8, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);
    return page;
}

QWidget *TFrmHumanDetail::buildSupplementPage()
{
    auto *page = new QWidget(this);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(3);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    int row = 0;
    int column = 0;
    for (const BoxSpec &spec : supplementBoxes()) {
        const QString name = QString::fromLatin1(spec.column);
        QWidget *w = makeBox(name);
        // Memos span the row like on the basic page but are capped at 48 pixels high so the groups
        // below stay visible.
        if (spec.kind == BoxKind::Memo) {
            if (column != 0)
                ++row;
            grid->addWidget(captionLabel(captionOf(name), page), row, 0, Qt::AlignRight | Qt::AlignTop);
            grid->addWidget(w, row, 1, 1, 5);
            w->setMaximumHeight(48);
            ++row;
            column = 0;
            continue;
        }
        auto *label = captionLabel(captionOf(name), page);
        // The captions of the entry and leave dates are kept so that setDateCaptions can retitle
        // them for each status.
        if (name == QLatin1String("sInTime"))
            Lbl_InTime = label;
        if (name == QLatin1String("sOutTime"))
            Lbl_OutTime = label;
        grid->addWidget(label, row, column * 2);
        grid->addWidget(w, row, column * 2 + 1);
        column = (column + 1) % 2;
        if (column == 0)
            ++row;
    }
    edtBirthdayYL = qobject_cast<platform::DateMaskEdit *>(box(QStringLiteral("sReserved")));
    outer->addLayout(grid);

    auto *pairs = new QGroupBox(
        QStringLiteral("个人自定义信息(此处仅针对员工个人，即：每个员工的自定义信息可以不同,并不能显示在列表中)"), page);
    auto *pairGrid = new QGridLayout(pairs);
    pairGrid->setContentsMargins(4, 2, 4, 2);
    pairGrid->setSpacing(2);
    // Pairs fill five rows per column: n = 1 to 5 go in grid columns 0 and 1, and n = 6 goes to
    // row 0 in columns 2 and 3, since (6-1)%5 = 0 and (6-1)/5 = 1.
    for (int n = 1; n <= PairCount; ++n) {
        auto *name = new QComboBox(pairs);
        name->setObjectName(QStringLiteral("DCB_Field%1").arg(n));
        name->setEditable(true);
        name->setInsertPolicy(QComboBox::NoInsert);
        auto *value = new QLineEdit(pairs);
        value->setObjectName(QStringLiteral("DBedtValue%1").arg(n));
        DCB_Field << name;
        DBedtValue << value;
        const int r = (n - 1) % 5;
        const int c = (n - 1) / 5;
        pairGrid->addWidget(name, r, c * 2);
        pairGrid->addWidget(value, r, c * 2 + 1);
    }
    outer->addWidget(pairs);

    auto *post = new QGroupBox(QStringLiteral("岗位信息"), page);
    auto *postGrid = new QGridLayout(post);
    postGrid->setContentsMargins(4, 2, 4, 2);
    postGrid->setSpacing(3);
    int index = 0;
    for (const BoxSpec &spec : postBoxes()) {
        const QString name = QString::fromLatin1(spec.column);
        QWidget *w = makeBox(name);
        // Two per row: index 3 lands in row 1, grid columns 2 and 3.
        postGrid->addWidget(captionLabel(captionOf(name), post), index / 2, (index % 2) * 2);
        postGrid->addWidget(w, index / 2, (index % 2) * 2 + 1);
        ++index;
    }
    outer->addWidget(post);
    outer->addStretch(1);
    return page;
}

QWidget *TFrmHumanDetail::buildCustomPage()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget(scroll);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("自定义人员列头类别"), page));
    CbB_ListSort = new QComboBox(page);
    CbB_ListSort->setObjectName(QStringLiteral("CbB_ListSort"));
    CbB_ListSort->setProperty("tag", 0);
    top->addWidget(CbB_ListSort, 1);
    outer->addLayout(top);

    // One group of custom boxes: the column is the prefix plus n, the title label starts as
    // UntitledCustomColumn, and perRow pairs go in each row. With perRow 3, n = 4 sits in row 1,
    // columns 0 and 1.
    auto group = [&](const QString &title, const QString &prefix, const QString &titlePrefix,
                     const QString &boxPrefix, int count, int perRow) {
        auto *g = new QGroupBox(title, page);
        auto *grid = new QGridLayout(g);
        grid->setContentsMargins(4, 2, 4, 2);
        grid->setSpacing(2);
        for (int n = 1; n <= count; ++n) {
            const QString column = prefix + QString::number(n);
            auto *label = captionLabel(UntitledCustomColumn, g);
            label->setObjectName(titlePrefix + QString::number(n));
            // customTitles collects the titles in creation order: 9 date, then 4 number, then 18
            // text.
            customTitles << label;
            QWidget *w = makeBox(column);
            w->setObjectName(boxPrefix + QString::number(n));
            grid->addWidget(label, (n - 1) / perRow, ((n - 1) % perRow) * 2);
            grid->addWidget(w, (n - 1) / perRow, ((n - 1) % perRow) * 2 + 1);
        }
        outer->addWidget(g);
    };
    group(QStringLiteral("日期类型 （用于记录与日期有关的信息 例如：高中毕业时间）"), QStringLiteral("sDCustCom"),
          QStringLiteral("Lbl_sDCustCom"), QStringLiteral("DBEdt_DCustCom"), 9, 3);
    group(QStringLiteral("数字类型（如记录身高 1.75）"), QStringLiteral("fCustom"), QStringLiteral("Lbl_fCustom"),
          QStringLiteral("Edt_fCust"), 4, 3);
    group(QStringLiteral("文字类型（如：技能等级、国籍）"), QStringLiteral("sCustom"), QStringLiteral("Lbl_sCustom"),
          QStringLiteral("DBEdt_Custom"), 18, 3);
    // The four number boxes get key filtering through CustomNumberKeyPress. The cast expects
    // makeBox to have made line edits for fCustom1 to fCustom4.
    for (int n = 1; n <= 4; ++n) {
        auto *edit = qobject_cast<QLineEdit *>(box(QStringLiteral("fCustom%1").arg(n)));
        edit->installEventFilter(this);
        Edt_fCust << edit;
    }
    outer->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

QWidget *TFrmHumanDetail::buildDeptListPanel()
{
    Pnl_Rigth = new QFrame(this);
    Pnl_Rigth->setObjectName(QStringLiteral("Pnl_Rigth"));
    Pnl_Rigth->setFrameShape(QFrame::StyledPanel);
    // The panel takes up the width that the list adds to the window: 782 - 571 - 4 = 207 pixels.
    Pnl_Rigth->setFixedWidth(WidthWithList - WidthWithoutList - 4);
    auto *layout = new QVBoxLayout(Pnl_Rigth);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *title = new QHBoxLayout;
    Lbl_RigthTitle = new QLabel(QStringLiteral("员工列表"), Pnl_Rigth);
    Lbl_RigthTitle->setObjectName(QStringLiteral("Lbl_RigthTitle"));
    title->addWidget(Lbl_RigthTitle, 1);
    SBtn_CloseRigth = toolButton("SBtn_CloseRigth", QStringLiteral("×"), Pnl_Rigth);
    SBtn_CloseRigth->setToolTip(QStringLiteral("关闭本部门员工列表"));
    title->addWidget(SBtn_CloseRigth);
    layout->addLayout(title);
    LV_Human = subRecordList("LV_Human", {QStringLiteral("编号"), QStringLiteral("姓名")}, Pnl_Rigth);
    LV_Human->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_Human->setColumnWidth(0, 92);
    layout->addWidget(LV_Human, 1);
    auto *buttons = new QHBoxLayout;
    SBtn_HuPrev = toolButton("SBtn_HuPrev", QStringLiteral("上一个"), Pnl_Rigth);
    SBtn_HuNext = toolButton("SBtn_HuNext", QStringLiteral("下一个"), Pnl_Rigth);
    buttons->addWidget(SBtn_HuPrev);
    buttons->addWidget(SBtn_HuNext);
    layout->addLayout(buttons);
    // Hidden until setDeptListOpen(true) opens it.
    Pnl_Rigth->hide();
    return Pnl_Rigth;
}

// --- state

int TFrmHumanDetail::recordId() const { return Lbl_ID->property("tag").toInt(); }
// A value of 0 or below marks a record that is not yet stored, and SBtn_SaveClick treats it as
// new.
void TFrmHumanDetail::setRecordId(int id) { Lbl_ID->setProperty("tag", id); }
int TFrmHumanDetail::statusCode() const { return CB_PostType->property("tag").toInt(); }
int TFrmHumanDetail::numberSeed() const { return edtEmplyNo->property("tag").toInt(); }

// Lookup by lowercased column; a column without a box gives nullptr.
QWidget *TFrmHumanDetail::box(const QString &column) const { return m_boxes.value(column.toLower()); }

QString TFrmHumanDetail::boxText(const QString &column) const { return platform::boxText(box(column)); }

void TFrmHumanDetail::setBoxText(const QString &column, const QString &text) { platform::setBoxText(box(column), text); }

// --- creation and showing

void TFrmHumanDetail::FormCreate()
{
    // Every editor column that has a code list and a combo box gets its items, and then its edit
    // text is cleared so that no item shows as chosen.
    for (const EmployeeColumn &c : EmployeeEditorColumns())
        if (c.codeList != 0)
            if (auto *combo = qobject_cast<QComboBox *>(box(c.name))) {
                DMhrms->FillBaseInfoCombo(combo, c.codeList);
                combo->setEditText(QString());
            }
    for (QComboBox *name : DCB_Field) {
        DMhrms->FillCodeList(QStringLiteral("sthrmsBaseInfo"), QStringLiteral("sName"), QStringLiteral("iBaseInfoID"),
                             name, QStringLiteral(" where iType=") + QString::number(PairNamesList));
        // An empty first item, selected, leaves each pair name blank until a name is typed, picked
        // or restored from the settings.
        name->insertItem(0, QString());
        name->setCurrentIndex(0);
    }
    // Runs after the lists are filled, so stored names replace the blank edit text.
    LoadDefineFieldNames();
}

void TFrmHumanDetail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only once, on the first show, after ShowHumanDetail has set the record id.
    if (!m_shown) {
        m_shown = true;
        RunGuarded([this] { FormShow(); });
    }
}

void TFrmHumanDetail::FormShow()
{
    // Rights are read only from database version 8.5; otherwise CanNew, CanEdit and CanDelete keep
    // the values they start with.
    if (DbVersion >= 8.5)
        LoadUserRights();
    if (recordId() > 0) {
        LoadEmployeeRecord(recordId(), 0);
        // An existing record's department is locked; ClearForNew unlocks it for a new record.
        sbDept->setEnabled(false);
        SBtn_HumanList->show();
    } else {
        ClearForNew();
        SBtn_HumanList->hide();
        // A new record starts with the on-the-job status.
        setStatusEntry(OnTheJob);
    }
    rememberRecord();
}

void TFrmHumanDetail::LoadUserRights()
{
    const platform::Outcome<OperationRights> rights = ReadCurrentGroupRights(QStringLiteral("0101"));
    // If the rights cannot be read, the earlier rights stay in force.
    if (!platform::succeeded(rights))
        return;
    CanNew = rights->iNew;
    CanEdit = rights->iEdit;
    CanDelete = rights->iDelete;
}

// A flag with no matching entry leaves the combo blank (index -1) and the tag unchanged, and
// passes -1 to fillCategories. The date captions still follow the flag given.
void TFrmHumanDetail::setStatusEntry(int flag)
{
    const int index = CB_PostType->findData(flag);
    CB_PostType->setCurrentIndex(index);
    if (index >= 0)
        CB_PostType->setProperty("tag", flag);
    fillCategories(index >= 0 ? flag : -1);
    setDateCaptions(flag);
}

void TFrmHumanDetail::fillCategories(int flag)
{
    // The typed or chosen category survives the refill: it is read before clear() and written back
    // as edit text.
    const QString kept = cbPost->currentText();
    cbPost->clear();
    if (const EmployeeStatus *status = FindEmployeeStatus(flag)) {
        if (status->categoryList != 0)
            DMhrms->FillBaseInfoCombo(cbPost, status->categoryList);
        else
            cbPost->addItems(status->fixedCategories);
    }
    cbPost->setEditText(kept);
}

void TFrmHumanDetail::setDateCaptions(int flag)
{
    Lbl_InTime->setText(InTimeCaption(flag));
    Lbl_OutTime->setText(OutTimeCaption(flag));
}

// --- loading

void TFrmHumanDetail::LoadEmployeeRecord(int id, int mode)
{
    platform::Database &db = DMhrms->ADOConnectionHrms;
    std::optional<LoadedEmployee> found;
    int shownId = id;
    try {
        if (mode == 0) {
            found = loadEmployee(db, id);
        } else {
            const bool byNumber = ChB_SearchByEmNo->isChecked();
            const auto result = findEmployee(db, byNumber ? FindBy::Number : FindBy::Name,
                                             byNumber ? edtEmplyNo->text() : edtName->text());
            if (!platform::succeeded(result))
                return;
            found = *result;
            // Until a match comes back, the pairs and photo to reload are those of the record
            // already shown.
            shownId = recordId();
        }
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    if (found) {
        shownId = found->id;
        PhotoFile.clear();
        // Only mode 1 moves the window to the record that was found; mode 0 already has that id.
        if (mode == 1)
            setRecordId(found->id);
        RecordVersion = found->version;
        showLoaded(*found);
    }
    // Runs even when nothing was found, reloading the pairs and photo for shownId.
    loadPairsAndPhoto(shownId);
    rememberRecord();
}

void TFrmHumanDetail::showLoaded(const LoadedEmployee &employee)
{
    // The status tag is set first, straight from the loaded flag, even when no combo entry matches
    // it.
    CB_PostType->setProperty("tag", employee.flag);
    Lbl_sSortNo->setText(employee.deptNo);
    for (auto it = employee.texts.constBegin(); it != employee.texts.constEnd(); ++it)
        if (!isStateColumn(it.key()) && box(it.key()) && it.key().compare(QLatin1String("sPost"), Qt::CaseInsensitive))
            setBoxText(it.key(), it.value());
    ChB_RemindByYl->setChecked(employee.remindByLunar == 1);
    // Only a stored 1 turns the lunar reminder on; any other value gives unchecked and a tag of 0.
    ChB_RemindByYl->setProperty("tag", employee.remindByLunar == 1 ? 1 : 0);
    PhotoType = employee.photoType;
    const int index = CB_PostType->findData(employee.flag);
    CB_PostType->setCurrentIndex(index);
    fillCategories(index >= 0 ? employee.flag : -1);
    setDateCaptions(employee.flag);
    cbPost->setEditText(employee.texts.value(QStringLiteral("sPost")));
}

void TFrmHumanDetail::loadPairsAndPhoto(int id)
{
    try {
        // DefineVersion is always taken from the read. DefineRowId becomes the employee id when a
        // pair row exists and 0 when none does.
        const DefinePairs pairs = loadDefinePairs(DMhrms->ADOConnectionHrms, id);
        DefineVersion = pairs.version;
        if (pairs.found) {
            DefineRowId = id;
            for (int n = 0; n < PairCount; ++n) {
                // Missing entries come back as empty texts through value(n), so all PairCount
                // boxes are written.
                DCB_Field[n]->setEditText(pairs.names.value(n));
                DBedtValue[n]->setText(pairs.values.value(n));
            }
        } else {
            DefineRowId = 0;
            // With no stored pairs, only the values are cleared; the names keep what the settings
            // gave.
            for (QLineEdit *value : DBedtValue)
                value->clear();
        }
    } catch (const platform::DbError &) {
        // A failed pair read is reported, but the photo is still shown below.
        platform::databaseErrorBox(DbMessages::AccessError);
    }
    DMhrms->ShowEmployeePhoto(id, imgPhoto);
    // An open picture viewer follows the current record: its name, image and tag.
    if (FmShowPicture) {
        FmShowPicture->Lbl_EmName->setText(edtName->text());
        FmShowPicture->LoadPhotoToImage(id, FmShowPicture->Img_Main);
        FmShowPicture->Img_Main->setProperty("tag", id);
    }
}

// --- a new record

void TFrmHumanDetail::ClearForNew()
{
    PhotoFile.clear();
    PhotoType.clear();
    imgPhoto->clear();
    imgPhoto->setText(QStringLiteral("双击选择照片"));
    setRecordId(-1);
    Lbl_sSortNo->setText(QStringLiteral("0001"));
    DefineRowId = -1;
    RecordVersion = {};
    DefineVersion = {};
    edtEmplyNo->setFocus();
    edtEmplyNo->setText(NewEmployeeNo());
    edtName->clear();
    edtDept->clear();
    sbDept->setEnabled(true);
    // Every other editor box is emptied. The number, name and department are handled above, the
    // state columns are skipped, and work ages, fCustom columns and fTitleCount get "0".
    for (const EmployeeColumn &c : EmployeeEditorColumns()) {
        const QString &name = c.name;
        if (isStateColumn(name) || !box(name) || name == QLatin1String("sEmplyNo") || name == QLatin1String("sName")
            || name == QLatin1String("sDept"))
            continue;
        const bool zero = isZeroWhenEmpty(name) || name == QLatin1String("fTitleCount");
        setBoxText(name, zero ? QStringLiteral("0") : QString());
    }
    // Pair names are kept so that a new record reuses the current names.
    for (QLineEdit *value : DBedtValue)
        value->clear();
    rememberRecord();
}

QString TFrmHumanDetail::NewEmployeeNo()
{
    const NumberProposal proposal = proposeEmployeeNo(*DMhrms);
    // The seed is kept only when the setting "emautno" is "1"; after a successful save it becomes
    // emnobeg + 1. Otherwise the tag keeps whatever it held before.
    if (DMhrms->GetRegValue(QStringLiteral("emautno")) == QLatin1String("1"))
        edtEmplyNo->setProperty("tag", proposal.seed);
    return proposal.number;
}

void TFrmHumanDetail::SBtn_NewClick()
{
    // Checks the right before anything is cleared, so a refused click leaves the form as it was.
    if (CanNew == 0) {
        platform::notice(Hint, QStringLiteral("您没有被授予新增人员的权限！"));
        return;
    }
    ClearForNew();
    refreshActivePage();
}

// --- status, department, dates and checks

void TFrmHumanDetail::CB_PostTypeChange()
{
    const int index = CB_PostType->currentIndex();
    const QString caption = CB_PostType->currentText();
    if (!cbPost->currentText().isEmpty()) {
        const QString question = QStringLiteral("员工改为[") + caption + QStringLiteral("],您是否要将状态设为空，现为[")
                                 + cbPost->currentText() + QStringLiteral("]?确定");
        if (platform::ask(Hint, question, platform::DialogIcon::Question, platform::Yes | platform::No)
            == platform::Yes)
            cbPost->setEditText(QString());
    }
    // With no entry selected the flag becomes NotFilled, while the categories are filled for -1.
    const int flag = index >= 0 ? CB_PostType->itemData(index).toInt() : NotFilled;
    if (flag == OnTheJob) {
        // The cast relies on sOutTime being a Date box in supplementBoxes.
        auto *left = qobject_cast<platform::DateMaskEdit *>(box(QStringLiteral("sOutTime")));
        if (!left->value().isEmpty()) {
            const QString question = QStringLiteral("员工改为[在职],您是否要将[离职日期]设为空，现为[") + left->value()
                                     + QStringLiteral("]?确定");
            if (platform::ask(Hint, question, platform::DialogIcon::Question, platform::Yes | platform::No)
                == platform::Yes)
                left->setValue(QString());
        }
    }
    CB_PostType->setProperty("tag", flag);
    fillCategories(index >= 0 ? flag : -1);
    setDateCaptions(flag);
}

void TFrmHumanDetail::sbDeptClick()
{
    // The picker is owned here and deleted on return; if it is cancelled, the department, code and
    // counts stay as they were.
    auto picker = std::make_unique<TFrmDeptSelect>(this);
    if (!picker->Pick())
        return;
    edtDept->setText(picker->SelectedDeptName());
    Lbl_sSortNo->setText(picker->SelectedDeptCode());
    // The quota and staff count at pick time drive the headcount refusal in SBtn_SaveClick.
    DeptEmLimit = picker->DeptQuota;
    DeptEmCount = picker->DeptStaffCount;
}

bool TFrmHumanDetail::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::FocusOut && widget) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Focus lost to another window or to a popup, such as a combo list, does not count as
        // leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // After the box's own completion of the date.
            QPointer<QWidget> guarded(widget);
            // A zero timer runs afterLeaving once the box has finished its own handling of the
            // focus change. The QPointer skips a box that has been deleted by then.
            QTimer::singleShot(0, this, [this, guarded] {
                if (guarded)
                    RunGuarded([&] { afterLeaving(guarded); });
            });
        }
    } else if (event->type() == QEvent::FocusIn && widget) {
        // Entering a work-age box recomputes it, so the shown age follows the current year.
        if (widget == box(QStringLiteral("iWorkAge")))
            RunGuarded([this] { edtWorkAgeEnter(); });
        else if (widget == box(QStringLiteral("iWorkAgeInCorp")))
            RunGuarded([this] { edtWorkAgeInCorpEnter(); });
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == imgPhoto) {
        RunGuarded([this] { ImgPhotoDblClick(); });
        // The double-click is consumed once the chooser has run.
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // In the number boxes, navigation keys and keys without text pass on, and every other key
        // is checked. Backspace is passed as a null character with the flag set, and a false
        // answer swallows the key.
        if (edit && Edt_fCust.contains(edit)) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab
                || key->key() == Qt::Key_Backtab || key->text().isEmpty())
                return QDialog::eventFilter(watched, event);
            const bool backspace = key->key() == Qt::Key_Backspace;
            return !CustomNumberKeyPress(edit, backspace ? QChar() : key->text().at(0), backspace);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmHumanDetail::afterLeaving(QWidget *w)
{
    // A date box whose text is not in normalized form was refused by the box, so no derived value
    // is computed from it.
    if (auto *date = qobject_cast<platform::DateMaskEdit *>(w)) {
        // A refused date keeps the focus: nothing follows from it.
        if (!date->value().isEmpty() && platform::normalizeDateText(date->value()) != date->value())
            return;
    }
    // Dispatches by widget identity to the handler of the box that was left.
    if (w == box(QStringLiteral("sIDCard")))
        edtIDCardExit();
    else if (w == box(QStringLiteral("sBirthDay")))
        DEdt_BirthDayExit();
    else if (w == edtBirthdayYL)
        edtBirthdayYLExit();
    else if (w == box(QStringLiteral("sWorkTime")))
        DEdt_WorkTimeExit();
    else if (w == box(QStringLiteral("sInTime")))
        DEdt_InTimeExit();
    else if (w == box(QStringLiteral("sOutTime")))
        DEdt_OutTimeExit();
}

// Returns whether the key may reach the box. An empty box first becomes "0", even for backspace.
// Only digits, '.' and '-' pass, and a second '.' is refused: with "1.7" in the box, '.' returns
// false.
bool TFrmHumanDetail::CustomNumberKeyPress(QLineEdit *edit, QChar key, bool backspace)
{
    if (edit->text().isEmpty())
        edit->setText(QStringLiteral("0"));
    if (backspace)
        return true;
    if (!QStringLiteral("0123456789.-").contains(key))
        return false;
    return key != u'.' || !edit->text().contains(u'.');
}

void TFrmHumanDetail::edtIDCardExit()
{
    // The check runs only while ChB_AutoInfoIDcard is on, and leading and trailing spaces are
    // ignored.
    if (ChB_AutoInfoIDcard->isChecked())
        CheckIDCard(boxText(QStringLiteral("sIDCard")).trimmed());
}

void TFrmHumanDetail::CheckIDCard(const QString &card)
{
    const std::optional<IdCardFacts> facts = readIdCard(card);
    // An unreadable number only shows an error; the birthday and sex stay as they were.
    if (!facts) {
        platform::notice(DbMessages::ErrorCaption, QStringLiteral("身份证号码有误！"));
        return;
    }
    // The birthday is always taken from the card, and the sex only when the card yields one.
    setBoxText(QStringLiteral("sBirthDay"), facts->birthday);
    if (!facts->sex.isEmpty())
        setBoxText(QStringLiteral("sSex"), facts->sex);
    std::optional<CardHolder> holder;
    try {
        // The current record id goes with the lookup; a duplicate found only gives a notice, and
        // saving is not blocked.
        holder = findCardHolder(DMhrms->ADOConnectionHrms, card, recordId());
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    if (holder)
        platform::notice(Hint, QStringLiteral("此身份证号与[") + holder->number + u'/' + holder->name + u'/'
                                   + holder->dept + QStringLiteral("]重复"));
}

void TFrmHumanDetail::setLunarBirthday()
{
    try {
        // The lunar box is written only when a conversion result comes back; a conversion error is
        // shown instead.
        if (const std::optional<QString> lunar = lunarBirthdayText(boxText(QStringLiteral("sBirthDay"))))
            edtBirthdayYL->setValue(*lunar);
    } catch (const platform::DateTextError &e) {
        errorBox(QString::fromUtf8(e.what()));
    }
}

void TFrmHumanDetail::DEdt_BirthDayExit()
{
    // Only a full ten-character birthday is converted.
    if (boxText(QStringLiteral("sBirthDay")).size() == 10)
        setLunarBirthday();
}

void TFrmHumanDetail::edtBirthdayYLExit()
{
    if (boxText(QStringLiteral("sBirthDay")).size() == 10)
        setLunarBirthday();
    // The lunar box's own exit check runs after the lunar date has been refreshed from the
    // birthday.
    edtBirthdayYL->checkOnExit();
}

void TFrmHumanDetail::computeWorkAge()
{
    if (!ChB_AutoQA->isChecked())
        return;
    // The age depends on the start date and the current year from the platform clock.
    const int thisYear = platform::Clock::today().year();
    setBoxText(QStringLiteral("iWorkAge"), QString::number(workAge(boxText(QStringLiteral("sWorkTime")), thisYear)));
}

void TFrmHumanDetail::computeWorkAgeInCorp()
{
    if (!ChB_AutoQAA->isChecked())
        return;
    const int thisYear = platform::Clock::today().year();
    setBoxText(QStringLiteral("iWorkAgeInCorp"),
               QString::number(workAgeInCorp(boxText(QStringLiteral("sInTime")), boxText(QStringLiteral("sOutTime")),
                                             thisYear)));
}

void TFrmHumanDetail::DEdt_WorkTimeExit()
{
    // An empty start date zeroes the work age even when auto-calculation is off, unlike the entry
    // date below.
    if (boxText(QStringLiteral("sWorkTime")).isEmpty())
        setBoxText(QStringLiteral("iWorkAge"), QStringLiteral("0"));
    else
        computeWorkAge();
}

void TFrmHumanDetail::DEdt_InTimeExit()
{
    if (boxText(QStringLiteral("sInTime")).isEmpty()) {
        // With an empty entry date, the age in the unit is zeroed only while ChB_AutoQAA is
        // checked.
        if (ChB_AutoQAA->isChecked())
            setBoxText(QStringLiteral("iWorkAgeInCorp"), QStringLiteral("0"));
        return;
    }
    computeWorkAgeInCorp();
}

// The leave date takes part in the age in the unit, so leaving its box recomputes that age.
void TFrmHumanDetail::DEdt_OutTimeExit() { computeWorkAgeInCorp(); }
void TFrmHumanDetail::edtWorkAgeEnter() { computeWorkAge(); }
void TFrmHumanDetail::edtWorkAgeInCorpEnter() { computeWorkAgeInCorp(); }

void TFrmHumanDetail::ChB_SearchByEmNoClick()
{
    // The two search choices exclude each other but may both be off; the search in
    // LoadEmployeeRecord then goes by name.
    if (ChB_SearchByEmNo->isChecked())
        ChB_SearchByEmName->setChecked(false);
}

void TFrmHumanDetail::ChB_SearchByEmNameClick()
{
    if (ChB_SearchByEmName->isChecked())
        ChB_SearchByEmNo->setChecked(false);
}

void TFrmHumanDetail::ChB_RemindByYlClick() { ChB_RemindByYl->setProperty("tag", ChB_RemindByYl->isChecked() ? 1 : 0); }

void TFrmHumanDetail::ImgPhotoDblClick()
{
    platform::FileRequest request;
    request.kind = platform::FileRequest::Open;
    request.filter = QStringLiteral("*.jpg|*.jpg");
    // The chooser starts in the program's Photo folder and afterwards in the folder of the last
    // file picked.
    if (m_photoFolder.isEmpty())
        m_photoFolder = platform::ProgramFolder::file(QStringLiteral("Photo"));
    request.directory = m_photoFolder;
    const QString file = platform::dialogs().chooseFile(request);
    if (file.isEmpty())
        return;
    m_photoFolder = QFileInfo(file).absolutePath();
    // The file is only remembered and shown here; SBtn_SaveClick sends it with the record.
    PhotoFile = file;
    showPhotoFile(file);
}

void TFrmHumanDetail::showPhotoFile(const QString &file)
{
    QPixmap picture(file);
    // A file that does not load as an image leaves the label empty.
    if (picture.isNull()) {
        imgPhoto->clear();
        return;
    }
    imgPhoto->setPixmap(picture);
}

// --- the pairs' names

void TFrmHumanDetail::LoadDefineFieldNames()
{
    // Names are stored per position as Field1, Field2 and so on; an empty stored name leaves the
    // combo as it is.
    for (int n = 1; n <= PairCount; ++n) {
        const QString stored = DMhrms->GetRegValue(QStringLiteral("Field%1").arg(n));
        if (!stored.isEmpty())
            DCB_Field[n - 1]->setEditText(stored);
    }
}

void TFrmHumanDetail::SaveDefineFieldNames()
{
    // All PairCount names are written, including empty ones, so they come back in the same
    // positions.
    for (int n = 1; n <= PairCount; ++n)
        DMhrms->SetRegValue(QStringLiteral("Field%1").arg(n), DCB_Field[n - 1]->currentText());
}

// --- saving

bool TFrmHumanDetail::CheckRequiredFields()
{
    // Sex and department must be filled. After those checks the empty zero-columns are set to "0"
    // in their boxes, so a passing check also changes the form.
    if (boxText(QStringLiteral("sSex")).isEmpty()) {
        errorBox(QStringLiteral("【性别】选项必须选择！"));
        return false;
    }
    if (edtDept->text().isEmpty()) {
        errorBox(QStringLiteral("【所属部门】选项必须选择！"));
        return false;
    }
    for (const EmployeeColumn &c : EmployeeEditorColumns())
        if (isZeroWhenEmpty(c.name) && boxText(c.name).isEmpty())
            setBoxText(c.name, QStringLiteral("0"));
    return true;
}

bool TFrmHumanDetail::CheckEmployeeNoUnique()
{
    // Returns true when the save must stop. A number held by nobody, or only by this record,
    // returns false. Database errors pass to the caller, which catches them.
    const std::optional<NumberHolder> holder = findNumberHolder(DMhrms->ADOConnectionHrms, edtEmplyNo->text());
    if (!holder || (recordId() > 0 && holder->id == recordId()))
        return false;
    const QString question = QStringLiteral("您输入的员工编号[") + edtEmplyNo->text() + QStringLiteral("]已经被[")
                             + holder->dept + u'/' + holder->name + QStringLiteral("]使用") + u'\r'
                             + QStringLiteral("您是否仍然要保存?确定");
    // Yes keeps the save going despite the duplicate; No returns focus to the number box and stops
    // the save.
    if (platform::ask(Hint, question, platform::DialogIcon::Question, platform::Yes | platform::No) == platform::Yes)
        return false;
    edtEmplyNo->setFocus();
    return true;
}

// Checks run in order: the right for a new or an edited record, the required fields, the headcount
// (new records only), then number uniqueness. Only then is the save built. The return value tells
// askToSaveBeforeClosing whether the window may close.
bool TFrmHumanDetail::SBtn_SaveClick()
{
    platform::BusyCursor busy;
    // Its checks read before it writes: a server lost there is a failed save.
    const platform::LossCountedAs saving(platform::CountedAs::Save);
    const bool isNew = recordId() <= 0;
    if (isNew && CanNew == 0) {
        platform::notice(Hint, QStringLiteral("您没有被授予新增人员的权限！(请到用户授权中授权)"));
        return false;
    }
    if (!isNew && CanEdit == 0) {
        platform::notice(Hint, QStringLiteral("您没有被授予编辑人员的权限！(请到用户授权中授权)"));
        return false;
    }
    if (!CheckRequiredFields())
        return false;
    // The counts the department picker read; the save counts again as stored.
    if (isNew && DeptEmLimit >= 0 && DeptEmCount >= DeptEmLimit) {
        edtDept->clear();
        platform::tell(headcountRefusal(DeptEmLimit, DeptEmCount));
        return false;
    }
    try {
        if (CheckEmployeeNoUnique())
            return false;
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return false;
    }

    EmployeeSave save;
    save.id = recordId();
    // Every editor column with a box, apart from the state columns, is sent as text; those columns
    // travel in the fields below.
    for (const EmployeeColumn &c : EmployeeEditorColumns())
        if (!isStateColumn(c.name) && box(c.name))
            save.texts.insert(c.name, boxText(c.name));
    save.deptNo = Lbl_sSortNo->text();
    save.flag = statusCode();
    save.remindByLunar = ChB_RemindByYl->property("tag").toInt();
    save.photoType = PhotoType;
    save.photoFile = PhotoFile;
    save.defineRowId = DefineRowId;
    // The row versions read at load are sent with the save, so a row changed by another copy is
    // refused.
    save.version = RecordVersion;
    save.defineVersion = DefineVersion;
    for (int n = 0; n < PairCount; ++n) {
        save.names << DCB_Field[n]->currentText();
        save.values << DBedtValue[n]->text();
    }
    const platform::Outcome<SavedEmployee> saved = saveEmployee(*DMhrms, save);
    if (saved) {
        setRecordId(saved->id);
        DefineRowId = saved->defineRowId;
        RecordVersion = saved->version;
        DefineVersion = saved->defineVersion;
        if (saved->photoFailed)
            platform::notice(DbMessages::ErrorCaption, SavePhotoFailed);
        else if (!PhotoFile.isEmpty())
            PhotoType = QFileInfo(PhotoFile).suffix();
        platform::notice(Hint, QStringLiteral("信息已经保存！"));
        sbDept->setEnabled(false);
        // The next seed is stored: a seed of 41 writes "42" to emnobeg.
        if (numberSeed() > 0)
            DMhrms->SetRegValue(QStringLiteral("emnobeg"), QString::number(numberSeed() + 1));
        rememberRecord();
        // A new record now exists: its sub-record buttons may be used.
        EnableSubRecordButtons(PageControlHuman->currentIndex());
    } else {
        // A refusal because another copy changed the row, or because the
        // department is full as stored, says all there is.
        const bool refused = saved.notice() == platform::RecordChangedError::notice()
                             || saved.notice().caption == HeadcountCaption;
        // Shows the save's own notice unless it is the generic failure text, which would otherwise
        // appear twice.
        if (saved.notice().text != SaveFailed)
            platform::tell(saved.notice());
        EnableSubRecordButtons(PageControlHuman->currentIndex());
        // The generic failure notice follows, except after a refusal for a changed row or a full
        // department.
        if (!refused)
            platform::notice(Hint, SaveFailed);
    }
    // Pair names are written to the settings whether or not the save succeeded.
    SaveDefineFieldNames();
    return bool(saved);
}

// --- printing and closing

void TFrmHumanDetail::Sbtn_PrintClick()
{
    // Prints the card for the current record id; the other statements are empty.
    const platform::SqlStatement card(QStringLiteral("Select * from sthrEmployee where iEmplyId=:Id"),
                                      {{QStringLiteral("Id"), recordId()}});
    DMhrms->PrintEmployeeCard(card, platform::SqlStatement(), platform::SqlStatement(), platform::SqlStatement(),
                              platform::SqlStatement(), 0, -1, -1, -1, -1);
}

void TFrmHumanDetail::Sbtn_SetClick()
{
    const bool show = Sbtn_Set->isChecked();
    Pnl_Set->setVisible(show);
    // Red text marks the button while the settings panel is open.
    Sbtn_Set->setStyleSheet(show ? QStringLiteral("color: red;") : QString());
}

// The widths of the window with and without the department list are those
// of its frame; the window's own size is its client area.
void TFrmHumanDetail::setDeptListOpen(bool open)
{
    m_deptListOpen = open;
    Pnl_Rigth->setVisible(open);
    constexpr int frame = WidthWithoutList - ClientWidth;
    // The frame is 571 - 563 = 8 pixels, so the client area is 774 wide with the list and 563
    // without it, and always 527 high.
    setFixedSize((open ? WidthWithList : WidthWithoutList) - frame, ClientHeight);
    SBtn_HumanList->setChecked(open);
    SBtn_HumanList->setStyleSheet(open ? QStringLiteral("color: red;") : QString());
}

bool TFrmHumanDetail::askToSaveBeforeClosing()
{
    // Any answer but Yes closes without saving; Yes closes only if the save succeeds.
    if (platform::ask(Hint, QStringLiteral("是否需要再次确认保存?"), platform::DialogIcon::Question,
                      platform::Yes | platform::No)
        != platform::Yes)
        return true;
    // A refused or failed save keeps the window open with the edits.
    return SBtn_SaveClick();
}

void TFrmHumanDetail::SBtn_CloseClick()
{
    if (!askToSaveBeforeClosing())
        return;
    // Set before done() so that any reject or close event that follows goes straight to QDialog
    // without asking again.
    m_closing = true;
    done(QDialog::Rejected);
}

void TFrmHumanDetail::reject()
{
    if (m_closing) {
        QDialog::reject();
        return;
    }
    // Escape and other rejects go through the same confirmation as the close button.
    RunGuarded([this] { SBtn_CloseClick(); });
}

void TFrmHumanDetail::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        QDialog::closeEvent(event);
        return;
    }
    // The title-bar close is ignored and handed to SBtn_CloseClick, which closes the window itself
    // if it may.
    event->ignore();
    RunGuarded([this] { SBtn_CloseClick(); });
}

void ShowHumanDetail(QWidget *owner, int emplyId)
{
    FrmHumanDetail = new TFrmHumanDetail(owner);
    // Set before the modal run, so the first show's FormShow loads this record; an id of 0 or
    // below opens a blank new record.
    FrmHumanDetail->setRecordId(emplyId);
    platform::dialogs().runModal(*FrmHumanDetail);
    delete FrmHumanDetail;
}
