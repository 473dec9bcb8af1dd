/*
 * Employee picker dialog with a department tree and status box, a search bar, a grid over
 * AQ_EmlistT and OK/Exit buttons. A department click or a search reruns AQ_EmlistT through
 * SearchEmployees and refreshes the striped grid model. A row click enables OK. OK, or a double
 * click, moves the query to the grid's current row, rereads the employee by id through the data
 * module's shared query, fills the Emply* results and accepts. Showing the dialog rebuilds the
 * tree each time.
 */
#include "core/pickers/fm_emp_select.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/employee_status_list.h"
#include "platform/ui/dialogs.h"
#include "platform/text/search_title.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/query_grid_model.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Also the edit's initial text, not just a hint; it is cleared when focus enters the edit.
const QString kSearchHint = QStringLiteral("按姓名编号查询");

// The grid's rows, odd record numbers (counted from 1) on light grey.
class StripedQueryModel final : public platform::QueryTableModel {
public:
    using platform::QueryTableModel::QueryTableModel;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::BackgroundRole && index.isValid())
            return (index.row() + 1) % 2 == 1 ? QColor(238, 238, 238) : QColor(Qt::white);
        return platform::QueryTableModel::data(index, role);
    }
};

} // namespace

// AQ_EmlistT runs on DMhrms's connection, so DMhrms must exist before the dialog is made.
TFmEmpSelect::TFmEmpSelect(QWidget *parent) : QDialog(parent), AQ_EmlistT(DMhrms->ADOConnectionHrms)
{
    setObjectName(QStringLiteral("FmEmpSelect"));
    setWindowTitle(QStringLiteral("员工选择"));
    setFixedSize(492, 432);

    CbB_HumSort = new QComboBox(this);
    CbB_HumSort->setObjectName(QStringLiteral("CbB_HumSort"));
    CbB_HumSort->addItems({QStringLiteral("所有在离职类别"), QStringLiteral("在职人员"), QStringLiteral("离职人员"),
                           QStringLiteral("试用人员"), QStringLiteral("未填写在离职类别人员")});
    // Starts on index 1, the on-the-job kind passed to SearchEmployees.
    CbB_HumSort->setCurrentIndex(1);

    TV_left = new QTreeWidget(this);
    TV_left->setObjectName(QStringLiteral("TV_left"));
    TV_left->setHeaderHidden(true);
    TV_left->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Edt_SearchEm = new QLineEdit(kSearchHint, this);
    Edt_SearchEm->setObjectName(QStringLiteral("Edt_SearchEm"));
    // Lets eventFilter clear the edit on focus.
    Edt_SearchEm->installEventFilter(this);
    SBtn_SearchEm = new QToolButton(this);
    SBtn_SearchEm->setObjectName(QStringLiteral("SBtn_SearchEm"));
    SBtn_SearchEm->setText(QStringLiteral("查询"));

    DBG_Main = new QTableView(this);
    DBG_Main->setObjectName(QStringLiteral("DBG_Main"));
    m_model = new StripedQueryModel(AQ_EmlistT, this);
    m_model->setColumns({QStringLiteral("sEmplyNo"), QStringLiteral("sName"), QStringLiteral("sDept")});
    DBG_Main->setModel(m_model);
    DBG_Main->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_Main->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_Main->setSelectionMode(QAbstractItemView::SingleSelection);
    DBG_Main->verticalHeader()->hide();
    // The query is not open yet, so this only sets the titles and widths on an empty grid.
    refreshGrid();

    BBT_Ok = new QPushButton(QStringLiteral("确认"), this);
    BBT_Ok->setObjectName(QStringLiteral("BBT_Ok"));
    // Stays disabled until a row is clicked while the query is active.
    BBT_Ok->setEnabled(false);
    BBT_Exit = new QPushButton(QStringLiteral("退出"), this);
    BBT_Exit->setObjectName(QStringLiteral("BBT_Exit"));
    // Enter belongs to the search edit, not to a default button.
    BBT_Ok->setAutoDefault(false);
    BBT_Exit->setAutoDefault(false);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("部门导航树"), this));
    left->addWidget(CbB_HumSort);
    left->addWidget(TV_left, 1);
    auto *searchBar = new QHBoxLayout;
    searchBar->addWidget(new QLabel(QStringLiteral("快速查询："), this));
    searchBar->addWidget(Edt_SearchEm, 1);
    searchBar->addWidget(SBtn_SearchEm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BBT_Ok);
    buttons->addWidget(BBT_Exit);
    auto *right = new QVBoxLayout;
    right->addLayout(searchBar);
    right->addWidget(DBG_Main, 1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);

    connect(TV_left, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { TV_leftClick(); }));
    connect(Edt_SearchEm, &QLineEdit::returnPressed, this, GuardedSlot(this, [this] { SBtn_SearchEmClick(); }));
    connect(SBtn_SearchEm, &QToolButton::clicked, this, GuardedSlot(this, [this] { SBtn_SearchEmClick(); }));
    connect(DBG_Main, &QTableView::clicked, this, GuardedSlot(this, [this] { DBG_MainCellClick(); }));
    connect(DBG_Main, &QTableView::doubleClicked, this, GuardedSlot(this, [this] { DBG_MainDblClick(); }));
    connect(BBT_Ok, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBT_OkClick(); }));
    connect(BBT_Exit, &QPushButton::clicked, this, GuardedSlot(this, [this] { BBT_ExitClick(); }));
}

TFmEmpSelect::~TFmEmpSelect() = default;

void TFmEmpSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show, so the tree is rebuilt each time the dialog appears.
    FormShow();
}

bool TFmEmpSelect::eventFilter(QObject *watched, QEvent *event)
{
    // Any FocusIn clears the edit, so text typed earlier is lost when focus comes back.
    if (watched == Edt_SearchEm && event->type() == QEvent::FocusIn)
        Edt_SearchEmEnter();
    return QDialog::eventFilter(watched, event);
}

void TFmEmpSelect::FormShow()
{
    // Departments that could not be read are no proof that there are none.
    if (!DMhrms->BuildDeptTree(TV_left, DeptCodes))
        return;
    // Only an empty tree that was read successfully gets the notice.
    if (TV_left->topLevelItemCount() > 0)
        TV_left->topLevelItem(0)->setExpanded(true);
    else
        platform::notice(QStringLiteral("提示"),
                         QStringLiteral("您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息"));
}

void TFmEmpSelect::SearchEmployees(const QString &text, int kind)
{
    // Closed before new SQL is set; a kind outside 0-4 and 10 leaves it closed.
    AQ_EmlistT.close();
    if (kind >= 0 && kind <= 4) {
        // Here text is the department code, not search text.
        employeeStatusStatement(kind, text).applyTo(AQ_EmlistT);
    } else if (kind == 10) {
        // Kind 10 ignores the department and the status box and always leaves out iflag 1.
        AQ_EmlistT.setSql(QStringLiteral("SELECT * FROM sthrEmployee  WHERE (iflag<>1) AND ((")
                          + platform::likeCondition(QStringLiteral("sEmplyNo"), QStringLiteral("asEmplyNo"))
                          + QStringLiteral(") OR (") + platform::likeCondition(QStringLiteral("sName"), QStringLiteral("asName"))
                          + QStringLiteral(")) ORDER BY iEmplyID"));
        // One contains-pattern is bound to both number and name.
        const QString pattern = platform::likePattern(text, platform::SearchMatch::Contains);
        AQ_EmlistT.bind(QStringLiteral("asEmplyNo"), pattern).bind(QStringLiteral("asName"), pattern);
    } else {
        refreshGrid();
        return;
    }
    // The grid is refreshed before the box so it no longer shows the old rows.
    if (!AQ_EmlistT.tryOpen()) {
        refreshGrid();
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    refreshGrid();
    // Only the current row is set; OK is still enabled only by a click.
    if (!AQ_EmlistT.isEmpty())
        DBG_Main->setCurrentIndex(m_model->index(0, 0));
}

void TFmEmpSelect::refreshGrid()
{
    m_model->refresh();
    const QStringList titles{QStringLiteral("人员编号"), QStringLiteral("姓名"), QStringLiteral("部门")};
    // Widths follow the titles' order, which follows the columns set in the constructor.
    const int widths[] = {68, 68, 80};
    for (int c = 0; c < titles.size(); ++c) {
        m_model->setHeaderData(c, Qt::Horizontal, titles.at(c));
        DBG_Main->setColumnWidth(c, widths[c]);
    }
}

void TFmEmpSelect::TV_leftClick()
{
    const QList<QTreeWidgetItem *> selected = TV_left->selectedItems();
    if (selected.isEmpty())
        return;
    // The node's code is looked up in DeptCodes, and the status box index 0-4 becomes the kind.
    SearchEmployees(TDMhrms::TreeNodeCode(DeptCodes, selected.constFirst()), CbB_HumSort->currentIndex());
}

void TFmEmpSelect::Edt_SearchEmEnter() { Edt_SearchEm->clear(); }

void TFmEmpSelect::SBtn_SearchEmClick()
{
    if (Edt_SearchEm->text().trimmed().isEmpty()) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("请输入查询条件"));
        return;
    }
    // The trimmed text is only checked for emptiness; the untrimmed text is searched.
    SearchEmployees(Edt_SearchEm->text(), 10);
}

int TFmEmpSelect::currentRow() const
{
    const QModelIndex current = DBG_Main->currentIndex();
    // Without a current index, the first row is used.
    return current.isValid() ? current.row() : 0;
}

void TFmEmpSelect::DBG_MainCellClick()
{
    // Once enabled, OK stays enabled through later searches.
    if (AQ_EmlistT.isActive())
        BBT_Ok->setEnabled(true);
}

void TFmEmpSelect::DBG_MainDblClick()
{
    if (!AQ_EmlistT.isActive() || AQ_EmlistT.isEmpty())
        return;
    // Assumes grid rows are in query order, so row n is record n.
    AQ_EmlistT.moveTo(currentRow());
    if (AQ_EmlistT.asInt(QStringLiteral("iEmplyID")) > 0)
        BBT_OkClick();
}

void TFmEmpSelect::BBT_OkClick()
{
    if (!AQ_EmlistT.isActive() || AQ_EmlistT.isEmpty())
        return;
    AQ_EmlistT.moveTo(currentRow());
    const int id = AQ_EmlistT.asInt(QStringLiteral("iEmplyID"));
    if (id <= 0)
        return;
    // EmplyID is set before the reread, so it keeps this id even if the reread fails and the
    // dialog stays open.
    EmplyID = id;
    // The data module's shared query; its previous SQL and state are replaced.
    platform::Query &q = DMhrms->ADOQueryHrm1;
    q.setSql(QStringLiteral("Select * from sthrEmployee where iEmplyId=:EmplyId"));
    q.bind(QStringLiteral("EmplyId"), id);
    if (!q.tryOpen()) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    // The employee vanished since the list was read, so the dialog rejects and the caller sees no
    // OK.
    if (q.isEmpty()) {
        q.close();
        reject();
        return;
    }
    q.first();
    EmplyNo = q.asString(QStringLiteral("sEmplyNo"));
    EmplyName = q.asString(QStringLiteral("sName"));
    EmplySex = q.asString(QStringLiteral("sSex"));
    EmplyDept = q.asString(QStringLiteral("sDept"));
    EmplyDeptNo = q.asString(QStringLiteral("sDeptNo"));
    q.close();
    accept();
}

void TFmEmpSelect::BBT_ExitClick() { reject(); }
