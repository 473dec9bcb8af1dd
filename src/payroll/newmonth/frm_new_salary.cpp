/*
 * Collects a new salary month request in a dialog and runs it. The request holds the department,
 * the target year and month, and an optional earlier month to copy. The department's sets sit in a
 * hidden combo whose item data are the set numbers. BitBtnOKClick may first ask for employees
 * through the replaceable PickEmployees hook. It then previews the effect, asks the user to accept
 * lacking items and replaced rows, and hands that agreed preview to createSalaryMonth, which
 * refuses when the stored data no longer match. On success the owning payroll window is pointed at
 * the new month.
 */
#include "payroll/newmonth/frm_new_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "core/pickers/frm_dept_select.h"
#include "payroll/agent/frm_suit_agent.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/newmonth/frm_salary_em.h"
#include "payroll/newmonth/new_month_service.h"
#include "payroll/month/salary_month.h"
#include "platform/ui/busy_cursor.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/row_version.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "platform/widgets/key_move_click.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>

namespace {

// Runs the employee pick list modally. Its set-assignment button ends it with SetSuitsResult,
// which opens the set agent window and stops the run like a cancel. BtnOkClick accepts only with
// at least one tick, so an accepted list returns the ticked ids in the list's current row order.
std::optional<QList<int>> pickFromList(const QString &deptName, const QString &deptCode)
{
    TFrmSalaryEm list(deptName, deptCode);
    const int result = platform::dialogs().runModal(list);
    if (result == TFrmSalaryEm::SetSuitsResult) {
        OpenFmSuitAgent();
        return std::nullopt;
    }
    if (result != QDialog::Accepted)
        return std::nullopt;
    return list.TickedIds();
}

} // namespace

// Defaults to the modal list above. BitBtnOKClick stops without a run when this hook is empty, and
// also when the hook returns nothing.
TFrmNewSalary::PickList TFrmNewSalary::PickEmployees = pickFromList;

namespace {
const QString kReDateCaption = QStringLiteral("  以前月份工资");

// Names enough to recognise, then "等".
constexpr int kNamesShown = 5;

// With 7 names the text is the first five joined by 、 and followed by 等. With 3 names it is the
// three joined, with no suffix.
QString someNames(const QStringList &names)
{
    QString text = names.mid(0, kNamesShown).join(QStringLiteral("、"));
    if (names.size() > kNamesShown)
        text += QStringLiteral("等");
    return text;
}

// Gives one sentence per set in the preview's Missing list, naming the set and each lacking item
// in brackets. The question whether to go on without them comes last.
QString missingItemsQuestion(const QList<payroll::MissingMonthItems> &missing, const QString &month)
{
    QString text;
    for (const payroll::MissingMonthItems &suit : missing)
        text += QStringLiteral("工资套帐【") + suit.SuitName + QStringLiteral("】的工资项目")
                + QStringLiteral("【") + suit.Items.join(QStringLiteral("】【")) + QStringLiteral("】")
                + QStringLiteral("不在") + month + QStringLiteral("的工资项目中。\n");
    return text + QStringLiteral("补建的工资将不含这些项目，其他项目按") + month
           + QStringLiteral("的工资项目填写。\n是否继续补建？");
}

// The count covers every replaced employee, while someNames shows at most five of them.
QString replacedRowsQuestion(const QStringList &names, const QString &month)
{
    return month + QStringLiteral("已有 ") + QString::number(names.size()) + QStringLiteral(" 人的工资：")
           + someNames(names) + QStringLiteral("。\n继续将替换他们") + month
           + QStringLiteral("的工资，已录入的数值不再保留。\n是否替换？");
}
} // namespace

// LabelsDeptNo keeps the department code hidden and starts at 00 until a department is given or
// picked. In make-up mode the copy checkbox is disabled and tagged 1, and makeUpMode reads that
// tag later.
TFrmNewSalary::TFrmNewSalary(TFrmSalaryManage *owner, bool makeUp, const QString &deptName, const QString &deptCode)
    : m_owner(owner)
{
    setObjectName(QStringLiteral("FrmNewSalary"));
    setWindowTitle(QStringLiteral("建工资表"));
    auto *grid = new QGridLayout(this);

    EditDept = new QLineEdit(QStringLiteral("请选择部门"), this);
    EditDept->setReadOnly(true);
    LabelsDeptNo = new QLabel(QStringLiteral("00"), this);
    LabelsDeptNo->hide();
    BitBtnSelectDept = new QPushButton(QStringLiteral("..."), this);
    BitBtnSelectDept->setToolTip(QStringLiteral("选择部门"));
    grid->addWidget(EditDept, 0, 0, 1, 3);
    grid->addWidget(BitBtnSelectDept, 0, 3);

    SpinEditYear = new QSpinBox(this);
    SpinEditYear->setRange(1900, 9999);
    SpinEditMonth = new QSpinBox(this);
    SpinEditMonth->setRange(1, 12);
    grid->addWidget(SpinEditYear, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("年"), this), 1, 1);
    grid->addWidget(SpinEditMonth, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("月"), this), 1, 3);

    ChBoxReDate = new QCheckBox(kReDateCaption, this);
    grid->addWidget(ChBoxReDate, 2, 0, 1, 4);
    PanelReDate = new QWidget(this);
    auto *panel = new QHBoxLayout(PanelReDate);
    SpinEditReYear = new QSpinBox(PanelReDate);
    SpinEditReYear->setRange(1900, 9999);
    CboBoxReMonth = new QComboBox(PanelReDate);
    ChB_NoDelEm = new QCheckBox(QStringLiteral("过滤已删除人员"), PanelReDate);
    ChB_NoDelEm->setChecked(true);
    panel->addWidget(SpinEditReYear);
    panel->addWidget(new QLabel(QStringLiteral("年"), PanelReDate));
    panel->addWidget(CboBoxReMonth);
    panel->addWidget(new QLabel(QStringLiteral("月"), PanelReDate));
    panel->addWidget(ChB_NoDelEm);
    PanelReDate->hide();
    grid->addWidget(PanelReDate, 3, 0, 1, 4);

    ChB_dimission = new QCheckBox(QStringLiteral("不包括离职人员工资"), this);
    grid->addWidget(ChB_dimission, 4, 0, 1, 4);
    CboBoxReSuit = new QComboBox(this);
    CboBoxReSuit->hide();

    PB_NewSalary = new QProgressBar(this);
    PB_NewSalary->setValue(0);
    auto *status = new QStatusBar(this);
    status->addWidget(new QLabel(QStringLiteral(" 处理进度"), status));
    status->addWidget(PB_NewSalary, 1);
    grid->addWidget(status, 5, 0, 1, 4);

    BitBtnOK = new QPushButton(QStringLiteral("确定"), this);
    BitBtnClose = new QPushButton(QStringLiteral("取消"), this);
    grid->addWidget(BitBtnOK, 6, 2);
    grid->addWidget(BitBtnClose, 6, 3);

    // Only a non-empty code replaces the placeholder name and the 00 code.
    if (!deptCode.isEmpty()) {
        EditDept->setText(deptName);
        LabelsDeptNo->setText(deptCode);
    }
    if (makeUp) {
        ChBoxReDate->setEnabled(false);
        ChBoxReDate->setProperty("tag", 1);
    }

    connect(BitBtnSelectDept, &QPushButton::clicked, this, GuardedSlot(this, &TFrmNewSalary::BitBtnSelectDeptClick));
    connect(ChBoxReDate, &QCheckBox::clicked, this, GuardedSlot(this, &TFrmNewSalary::ChBoxReDateClick));
    // Changing the earlier year refills the month combo.
    platform::readOnChoice(SpinEditReYear, this, [this] { ListEarlierMonths(); });
    connect(BitBtnOK, &QPushButton::clicked, this, GuardedSlot(this, &TFrmNewSalary::BitBtnOKClick));
    connect(BitBtnClose, &QPushButton::clicked, this, GuardedSlot(this, &QDialog::reject));
}

bool TFrmNewSalary::makeUpMode() const { return ChBoxReDate->property("tag").toInt() == 1; }

void TFrmNewSalary::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrmNewSalary::FormShow()
{
    // Runs on every show, resetting the target to the current month.
    const QDate today = platform::Clock::today();
    SpinEditYear->setValue(today.year());
    SpinEditMonth->setValue(today.month());
    // The blocker keeps the year change from listing months once here and again below.
    const QSignalBlocker block(SpinEditReYear);
    // In January the earlier month to copy lies in the previous year.
    SpinEditReYear->setValue(today.month() == 1 ? today.year() - 1 : today.year());
    ListEarlierMonths();
    ListDeptSuits();
}

// The single red entry is a placeholder without item data. In the set combo this keeps it out of
// the request's set numbers.
void TFrmNewSalary::showRed(QComboBox *box, const QString &text)
{
    box->clear();
    box->addItem(text);
    box->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    platform::dialogs().beep();
}

void TFrmNewSalary::ListEarlierMonths()
{
    QStringList months;
    // On a database error months stays empty, so after the error box the combo shows the 无
    // placeholder.
    try {
        months = payroll::listEarlierMonths(DMhrms->ADOConnectionHrms, LabelsDeptNo->text(),
                                            QString::number(SpinEditReYear->value()));
    } catch (const platform::DbError &) {
        platform::dialogs().beep();
        platform::databaseErrorBox(QStringLiteral("访问数据库出现错误！"));
    }
    if (months.isEmpty()) {
        showRed(CboBoxReMonth, QStringLiteral("无"));
        return;
    }
    CboBoxReMonth->clear();
    // Each stored month text contributes its two characters from position 5, the month part after
    // the year and separator.
    for (const QString &m : months)
        CboBoxReMonth->addItem(m.mid(5, 2));
    // The query orders by month text, so the last entry selected here is the latest month.
    CboBoxReMonth->setCurrentIndex(CboBoxReMonth->count() - 1);
    CboBoxReMonth->setStyleSheet(QString());
}

void TFrmNewSalary::ListDeptSuits()
{
    QList<QPair<int, QString>> suits;
    try {
        // On a database error suits stays empty, so the red placeholder and the notice follow the
        // error box.
        suits = payroll::listDeptSuits(DMhrms->ADOConnectionHrms, LabelsDeptNo->text());
    } catch (const platform::DbError &) {
        platform::dialogs().beep();
        platform::databaseErrorBox(QStringLiteral("访问数据库出现错误！"));
    }
    CboBoxReSuit->clear();
    if (suits.isEmpty()) {
        showRed(CboBoxReSuit, QStringLiteral("没有工资套帐"));
        platform::notice(QString(), QStringLiteral("' ") + EditDept->text() + QStringLiteral(" '  ")
                                        + QStringLiteral(" 没有对应的工资套帐，") + QStringLiteral("\r")
                                        + QStringLiteral("请到新建或设置此部门的工资套帐"),
                         platform::DialogIcon::Information);
        return;
    }
    // The item data carry the set number, which BitBtnOKClick gathers into SuitNos.
    for (const auto &[no, name] : suits)
        CboBoxReSuit->addItem(name, no);
    CboBoxReSuit->setStyleSheet(QString());
}

void TFrmNewSalary::BitBtnSelectDeptClick()
{
    TFrmDeptSelect picker(this);
    if (!picker.Pick())
        return;
    EditDept->setText(picker.SelectedDeptName());
    LabelsDeptNo->setText(picker.SelectedDeptCode());
    // Both lists depend on the department code, so both are read again after a new pick.
    ListDeptSuits();
    ListEarlierMonths();
}

void TFrmNewSalary::ChBoxReDateClick()
{
    // The caption is emptied while the earlier-month panel shows, and set again when the panel
    // hides.
    PanelReDate->setVisible(ChBoxReDate->isChecked());
    ChBoxReDate->setText(ChBoxReDate->isChecked() ? QString() : QStringLiteral("  以前月份的工资"));
}

void TFrmNewSalary::BitBtnOKClick()
{
    if (platform::ask(QStringLiteral("确定"), QStringLiteral("您真的要新建工资吗?"), platform::DialogIcon::Question,
                      platform::Yes | platform::No)
        != platform::Yes)
        return;
    const QString deptCode = LabelsDeptNo->text();
    payroll::NewMonthRequest request;
    // The pick list is shown in make-up mode, or when the user's sNewSEmS flag is set. The pick
    // list's own "do not show again" checkbox turns that flag off.
    if (makeUpMode() || DMhrms->GetIniFlag(CurrentUser, QStringLiteral("sNewSEmS"))) {
        if (!PickEmployees)
            return;
        request.Picked = PickEmployees(EditDept->text(), deptCode);
        if (!request.Picked)
            return;
    }
    request.DeptCode = deptCode;
    request.TargetMonth = payroll::salaryMonthText(SpinEditYear->value(), SpinEditMonth->value());
    request.MakeUp = makeUpMode();
    request.Copy = ChBoxReDate->isChecked();
    // The month combo text is left-padded to two characters: 3 gives 03, and 11 stays 11.
    request.SourceMonth = QString::number(SpinEditReYear->value()) + QLatin1Char('-')
                          + QString(QStringLiteral("00") + CboBoxReMonth->currentText()).right(2);
    request.SkipDeleted = ChB_NoDelEm->isChecked();
    request.SkipLeft = ChB_dimission->isChecked();
    // Placeholder entries carry no data, so a department without sets yields an empty SuitNos.
    for (int i = 0; i < CboBoxReSuit->count(); ++i)
        if (CboBoxReSuit->itemData(i).isValid())
            request.SuitNos.append(CboBoxReSuit->itemData(i).toInt());
    // SuitsListed makes createSalaryMonth compare these numbers with the department's stored sets,
    // except in copy runs.
    request.SuitsListed = true;

    // What the month holds already is given up only when the user says so.
    payroll::NewMonthEffect effect;
    // The preview only reads, and it runs outside the run's transaction.
    try {
        const platform::BusyCursor reading;
        effect = payroll::previewSalaryMonth(DMhrms->ADOConnectionHrms, request);
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(QStringLiteral("访问数据库出现错误！"));
        return;
    }
    // Both questions default to No, and declining either one ends the click without writing.
    if (!effect.Missing.isEmpty()
        && platform::ask(QStringLiteral("确定"), missingItemsQuestion(effect.Missing, request.TargetMonth),
                         platform::DialogIcon::Question, platform::Yes | platform::No, platform::No)
               != platform::Yes)
        return;
    if (!effect.ReplacedNames.isEmpty()
        && platform::ask(QStringLiteral("确定"), replacedRowsQuestion(effect.ReplacedNames, request.TargetMonth),
                         platform::DialogIcon::Warning, platform::Yes | platform::No, platform::No)
               != platform::Yes)
        return;
    // createSalaryMonth computes the preview again inside its transaction and refuses the run when
    // it differs from this agreed one.
    request.Agreed = effect;

    platform::BusyCursor busy;
    QElapsedTimer painted;
    painted.start();
    // DrawBatch supplies the run's batch number. createSalaryMonth calls it only after its checks
    // pass.
    payroll::NewMonthHooks hooks{[] { return DMhrms->NextSerialNo(3); },
                                 [&](int done, int total) {
                                     // With no employees the maximum is 1 and the value is 1, so
                                     // the bar shows full rather than 0 of 0.
                                     PB_NewSalary->setMaximum(qMax(total, 1));
                                     PB_NewSalary->setValue(total == 0 ? 1 : done);
                                     // The run does not return to the event loop, so the bar is
                                     // repainted directly: at most about every 50 ms, and once at
                                     // the end.
                                     if (done == total || painted.elapsed() > 50) {
                                         PB_NewSalary->repaint();
                                         painted.restart();
                                     }
                                 }};
    try {
        payroll::createSalaryMonth(DMhrms->ADOConnectionHrms, request, hooks);
    } catch (const platform::RecordChangedError &) {
        // Nothing was written: the sets and months offered are read again.
        platform::tell(platform::RecordChangedError::notice());
        ListDeptSuits();
        ListEarlierMonths();
        return;
    } catch (const platform::DbError &error) {
        platform::databaseErrorBox(error.engineText());
        return;
    }
    // The payroll window gets the new month's year and department and reloads its month list. It
    // then selects the new month by its two-character month part when that month is listed.
    if (m_owner) {
        const QString year = QString::number(SpinEditYear->value());
        m_owner->SpinEditYear->setValue(SpinEditYear->value());
        m_owner->LabelDeptNo->setText(deptCode);
        m_owner->LoadSalaryMonths(deptCode, year);
        const int index = m_owner->CoBoxMonth->findText(request.TargetMonth.mid(5, 2));
        if (index >= 0)
            m_owner->CoBoxMonth->setCurrentIndex(index);
    }
    accept();
}

// Installs the factory the payroll window calls. The dialog is built without a Qt parent; the
// owner is kept only in m_owner.
void RegisterNewSalaryDialog()
{
    TFrmSalaryManage::MakeNewSalaryDialog = [](TFrmSalaryManage *owner, bool makeUp, const QString &deptName,
                                               const QString &deptCode) -> QDialog * {
        return new TFrmNewSalary(owner, makeUp, deptName, deptCode);
    };
}
