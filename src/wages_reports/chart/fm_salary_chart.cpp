/*
 * A window that charts a year of salaries per department, with a department tree on the left and
 * four MonthSeriesChart tabs on the right. The first non-spontaneous showing runs FormShow, which
 * fills the tree and draws from the stored chart fields. Clicking a node, switching tabs and
 * refreshing all go through TBtn_RushClick, which reads the chosen node's code and the year, draws
 * the active page only, and then stores the title, department and year. BuildChart opens the
 * department-year result on the shared data module's AQMaster and always closes it again. Printing
 * and saving act on the active chart.
 */
#include "wages_reports/chart/fm_salary_chart.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/chart/chart_output.h"
#include "platform/clock.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/key_move_click.h"
#include "wages_reports/chart/month_salary_series.h"
#include "wages_reports/chart/widgets/month_series_chart.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The bars page is the one shown first.
constexpr int kBarsPage = 1;

// Makes bold, text-only flat buttons that the window owns while they sit in the bar.
QToolButton *addToolButton(QToolBar *bar, QWidget *owner, const QString &name, const QString &caption)
{
    auto *button = new QToolButton(owner);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    bar->addWidget(button);
    return button;
}

} // namespace

TFmSalaryChart::TFmSalaryChart(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FmSalaryChart"));
    setWindowTitle(QStringLiteral("工资统计"));
    resize(900, 600);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton1 = addToolButton(bar, this, QStringLiteral("ToolButton1"), QStringLiteral(" 退出"));
    bar->addSeparator();
    TBtn_Rush = addToolButton(bar, this, QStringLiteral("TBtn_Rush"), QStringLiteral(" 刷新图表"));
    ToolButton4 = addToolButton(bar, this, QStringLiteral("ToolButton4"), QStringLiteral(" 打印图表"));
    ToolButton5 = addToolButton(bar, this, QStringLiteral("ToolButton5"), QStringLiteral(" 保存图表"));
    bar->addSeparator();
    SpinEditYear = new QSpinBox(this);
    SpinEditYear->setObjectName(QStringLiteral("SpinEditYear"));
    SpinEditYear->setRange(1900, 3000);
    // The year starts at the current year from platform::Clock, within the spin box's range of
    // 1900 to 3000.
    SpinEditYear->setValue(platform::Clock::today().year());
    bar->addWidget(SpinEditYear);
    bar->addWidget(new QLabel(QStringLiteral(" 年  "), this));
    CheckBox1 = new QCheckBox(QStringLiteral("显示工资值"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(false);
    bar->addWidget(CheckBox1);

    TV_left = new QTreeWidget(this);
    TV_left->setObjectName(QStringLiteral("TV_left"));
    TV_left->setHeaderHidden(true);
    TV_left->setEditTriggers(QAbstractItemView::NoEditTriggers);

    PC_Main = new QTabWidget(this);
    PC_Main->setObjectName(QStringLiteral("PC_Main"));
    const auto page = [this](platform::ChartKind kind, const char *name, const QString &caption) {
        auto *chart = new MonthSeriesChart(kind, caption, PC_Main);
        chart->setObjectName(QString::fromLatin1(name));
        PC_Main->addTab(chart, caption);
        return chart;
    };
    Chart1 = page(platform::ChartKind::Pie, "Chart1", QStringLiteral("饼状图"));
    Chart2 = page(platform::ChartKind::Bars, "Chart2", QStringLiteral("柱状图"));
    Chart3 = page(platform::ChartKind::HorizontalBars, "Chart3", QStringLiteral("条状图"));
    Chart4 = page(platform::ChartKind::Line, "Chart4", QStringLiteral("线状图"));
    // This choice is made before readOnChoice is attached, so it triggers no refresh.
    PC_Main->setCurrentIndex(kBarsPage);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->addWidget(TV_left);
    split->addWidget(PC_Main);
    split->setStretchFactor(1, 1);
    split->setSizes({190, 710});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(split, 1);

    connect(ToolButton1, &QToolButton::clicked, this, GuardedSlot(this, &TFmSalaryChart::ToolButton1Click));
    connect(TBtn_Rush, &QToolButton::clicked, this, GuardedSlot(this, &TFmSalaryChart::TBtn_RushClick));
    connect(ToolButton4, &QToolButton::clicked, this, GuardedSlot(this, &TFmSalaryChart::ToolButton4Click));
    connect(ToolButton5, &QToolButton::clicked, this, GuardedSlot(this, &TFmSalaryChart::ToolButton5Click));
    connect(CheckBox1, &QCheckBox::clicked, this, GuardedSlot(this, &TFmSalaryChart::CheckBox1Click));
    connect(TV_left, &QTreeWidget::itemClicked, this, GuardedSlot(this, [this] { TV_leftClick(); }));
    // Switching tabs refreshes the chart because BuildChart draws only the active page; the other
    // pages keep whatever they last drew.
    platform::readOnChoice(PC_Main, this, [this] { PC_MainChange(); });
}

void TFmSalaryChart::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_shown makes this run once, and spontaneous show events from the window system are skipped.
    if (!m_shown && !event->spontaneous())
        FormShow();
}

MonthSeriesChart *TFmSalaryChart::activeChart() const
{
    return qobject_cast<MonthSeriesChart *>(PC_Main->currentWidget());
}

void TFmSalaryChart::FormShow()
{
    // Set first, so that a return after a failed read or an empty tree does not run FormShow again
    // on the next showing.
    m_shown = true;
    TV_left->clearSelection();
    // Departments that could not be read are no proof that there are none.
    if (!DMhrms->BuildDeptTree(TV_left, DeptCodes))
        return;
    // The tree was read but holds no nodes: the user is told to create departments, and nothing is
    // drawn.
    if (TV_left->topLevelItemCount() == 0) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("您还没有新建任何【部门】!\n请现设置部门信息"));
        return;
    }
    TV_left->topLevelItem(0)->setExpanded(true);
    // On the first showing the three fields are still empty, so BuildChart keeps the window
    // caption and draws with an empty department and year.
    BuildChart(ChartTitle, ChartDeptNo, ChartYear);
}

void TFmSalaryChart::TBtn_RushClick()
{
    const QTreeWidgetItem *node = TV_left->currentItem();
    // With no current node nothing is read, even when the call comes from a tab change.
    if (!node) {
        platform::notice(QStringLiteral("提醒"), QStringLiteral("请选择要统计的部门和年份！"));
        return;
    }
    const platform::BusyCursor busy;
    // The spin box's shown text is used as the year string.
    const QString year = SpinEditYear->text();
    // TreeNodeCode maps the node to its code through DeptCodes, which BuildDeptTree filled.
    const QString deptNo = TDMhrms::TreeNodeCode(DeptCodes, node);
    const QString title = salary_chart::chartTitle(node->text(0), year);
    BuildChart(title, deptNo, year);
    // The chart shown is the one read: a read that failed leaves its title
    // and what its prints and refreshes are of.
    ChartYear = year;
    ChartDeptNo = deptNo;
    ChartTitle = title;
}

void TFmSalaryChart::BuildChart(const QString &Title, const QString &DeptNo, const QString &Year)
{
    const platform::BusyCursor busy;
    // The guard closes AQMaster on every exit, including a throw from OpenDeptYearSalary or from
    // drawing, so the shared query is not left open.
    const auto closeData = qScopeGuard([] { DMhrms->AQMaster.close(); });
    DMhrms->OpenDeptYearSalary(DeptNo, Year);
    // Before a department is chosen there is no title: the caption stays.
    if (!Title.isEmpty())
        setWindowTitle(Title);
    // readMonthSeries reads AQMaster while it is still open. activeChart gives nullptr when the
    // current page is not a MonthSeriesChart, and then nothing is drawn.
    if (MonthSeriesChart *chart = activeChart())
        chart->draw(Title, salary_chart::readMonthSeries(DMhrms->AQMaster), CheckBox1->isChecked());
}

void TFmSalaryChart::TV_leftClick() { TBtn_RushClick(); }

void TFmSalaryChart::PC_MainChange() { TBtn_RushClick(); }

void TFmSalaryChart::ToolButton1Click() { close(); }

void TFmSalaryChart::CheckBox1Click()
{
    // Only the active chart changes; each other page picks up the box's state the next time
    // BuildChart draws it.
    if (MonthSeriesChart *chart = activeChart())
        chart->setMarksShown(CheckBox1->isChecked());
}

void TFmSalaryChart::ToolButton4Click()
{
    // No is the default button, so only an explicit Yes prints.
    if (platform::ask(QStringLiteral("请您确认！"), QStringLiteral("您确认要打印图表吗？"), platform::DialogIcon::Question,
                      platform::Yes | platform::No, platform::No)
        != platform::Yes)
        return;
    const platform::BusyCursor busy;
    // A false from printChart is reported as there being no printer.
    if (!platform::printChart(activeChart()))
        platform::notice(QStringLiteral("提示"), QStringLiteral("没有可用的打印机，图片没有打印"),
                         platform::DialogIcon::Warning);
}

void TFmSalaryChart::ToolButton5Click()
{
    // The dialog starts without a name each time.
    const QString fileName = DMhrms->SavePictureDialog1Execute(QString(), TDMhrms::PictureFiles::ChartPicture);
    // An empty name means no file was chosen, and nothing is saved.
    if (fileName.isEmpty())
        return;
    const platform::BusyCursor busy;
    // A failed save is reported together with the file name.
    if (!platform::saveChartPicture(activeChart(), fileName))
        platform::notice(DbMessages::ErrorCaption, QStringLiteral("图片保存失败：") + fileName,
                         platform::DialogIcon::Error);
}
