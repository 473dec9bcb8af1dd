// The payroll window's imports into the month listed: each command hands
// the month to its receiving window and recomputes the month when that
// window closes with OK.
#include "payroll/manage/frm_salary_manage.h"

#include "payroll/manage/fm_workage_salary_import.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <stdexcept>

namespace handover = payroll::handover;

namespace {

// The modal run needs a QDialog. Any other window type throws logic_error naming the class, and
// RunMonthImport's scope guard still deletes the window.
QDialog &asDialog(QWidget *window, const QString &className)
{
    auto *dialog = qobject_cast<QDialog *>(window);
    if (!dialog)
        throw std::logic_error(QString(QStringLiteral("modal window is not a dialog: ") + className).toStdString());
    return *dialog;
}

// Positions reach the receiving windows as decimal text, so column 7 becomes "7".
QString positionText(int position)
{
    return QString::number(position);
}

// The special tax window's target and source items: the captions of
// columns 3 and 2 of its list; none when it has no such list.
QStringList extraTaxItems(QWidget *window)
{
    const auto *list = window->findChild<QAbstractItemView *>(QStringLiteral("LV_PerTax"));
    // Header captions 3 and 2 need at least four columns. Otherwise no items are returned, so no
    // positions are looked up and nothing counts as missing.
    if (!list || !list->model() || list->model()->columnCount() < 4)
        return {};
    return {list->model()->headerData(3, Qt::Horizontal).toString(),
            list->model()->headerData(2, Qt::Horizontal).toString()};
}

} // namespace

// The steps run in this order: check edit rights, read the listed month, find each item's column,
// give notice of missing items, preset the arguments, run the window, and recount and reread only
// if the run was accepted.
void TFrmSalaryManage::RunMonthImport(const MonthImport &import)
{
    if (!CanEdit) {
        platform::notice(QStringLiteral("提示"), QStringLiteral("您没有被授予编辑录入的权限！"));
        return;
    }
    // Windows owned by the application are created without a parent, so only the scope guard
    // deletes them.
    QWidget *owner = import.ownedByApplication ? nullptr : this;
    QPointer<QWidget> window;
    // Released on every way out, also when the window or the recomputation raises.
    const auto release = qScopeGuard([&window] { delete window.data(); });

    ModuleArgs args;
    QString missingText;
    {
        // The busy cursor covers only the reading and lookups. It ends before any notice or modal
        // window appears.
        platform::BusyCursor busy;
        if (!ListedMonth().isShown())
            return;
        const payroll::ListedSalaryMonth month = *ListedMonth();
        args = handover::monthArgs(month.salaryMonth(), month.deptCode, import.deptKey);
        QStringList items = import.items;
        if (import.windowItems) {
            // When the items come from the window itself, the window is created early with
            // arguments that have no presets yet. It is reused for the run further down.
            window = CreateModuleWindow(import.className, import.caption, args, owner);
            items = import.windowItems(window);
        }
        QList<int> positions;
        for (const QString &item : items)
            positions.append(GetItemColumnIndex(item, month.date(), month.batchNo, month.suitNo));
        // There are two rules. With noticeWhenAllMissing, the notice appears only when every item
        // is missing, so work age positions {0, 5} go on. Otherwise the first missing item gives
        // the notice.
        if (!import.noticeWhenAllMissing.isEmpty()) {
            if (!positions.isEmpty() && std::all_of(positions.cbegin(), positions.cend(), [](int p) { return p <= 0; }))
                missingText = import.noticeWhenAllMissing;
        } else {
            for (qsizetype i = 0; i < positions.size() && missingText.isEmpty(); ++i)
                if (positions[i] <= 0)
                    missingText = handover::missingItemText(import.form, items[i]);
        }
        // Presets run only when nothing was reported missing, so they can index positions in the
        // order of the items. Under the all-missing rule, a missing item's position of 0 or less
        // is still passed on.
        if (missingText.isEmpty() && import.presets)
            import.presets(args, positions);
    }
    // A notice ends the import without a window run or a recount; the scope guard deletes any
    // window already created.
    if (!missingText.isEmpty()) {
        if (import.beepBeforeNotice)
            platform::dialogs().beep();
        platform::notice(QStringLiteral("提醒"), missingText);
        return;
    }

    bool accepted = false;
    // A run function takes the place of the modal window, and its boolean result counts as
    // acceptance.
    if (import.run) {
        accepted = import.run(args);
    } else {
        // A window created early for its items gets the arguments again, now with the presets.
        if (window)
            UpdateModuleWindow(import.className, window, args);
        else
            window = CreateModuleWindow(import.className, import.caption, args, owner);
        // Only QDialog::Accepted leads on to the recount; any other result leaves the month as it
        // is.
        accepted = platform::dialogs().runModal(asDialog(window, import.className)) == QDialog::Accepted;
    }
    if (!accepted)
        return;
    {
        platform::BusyCursor busy;
        // The recount finishes and its busy cursor ends before the month is reread with its
        // columns rebuilt.
        RecountSalary();
    }
    ShowListedMonthAgain();
}

void TFrmSalaryManage::MMN_IS_PerTaxClick()
{
    MonthImport import;
    import.className = QStringLiteral("TFrmPerTax");
    import.caption = QStringLiteral("个人所得税计算");
    import.ownedByApplication = true;
    import.items = {QStringLiteral("个人所得税"), QStringLiteral("应纳税收入")};
    import.presets = [](ModuleArgs &args, const QList<int> &positions) {
        // Tax mode 0 is the monthly tax; the year-end bonus command sends 1.
        args.insert(handover::TaxMode, 0);
        // Only the taxable income item's column is sent. The tax item's column is looked up only
        // to check that it exists.
        args.insert(handover::Posit, positionText(positions[1]));
    };
    RunMonthImport(import);
}

void TFrmSalaryManage::MMN_IS_YearBonusTaxClick()
{
    MonthImport import;
    import.className = QStringLiteral("TFrmPerTax");
    import.caption = QStringLiteral("个人所得税计算");
    import.ownedByApplication = true;
    import.items = {QStringLiteral("年终奖个税"), QStringLiteral("年终奖"), QStringLiteral("应纳税收入")};
    import.presets = [](ModuleArgs &args, const QList<int> &positions) {
        args.insert(handover::TaxMode, 1);
        // The taxable income column goes in Posit and the bonus column in BonusItemPos. The bonus
        // tax item is only checked for presence.
        args.insert(handover::Posit, positionText(positions[2]));
        args.insert(handover::BonusItemPos, positions[1]);
    };
    RunMonthImport(import);
}

void TFrmSalaryManage::MMN_IS_ExtraTaxClick()
{
    MonthImport import;
    import.className = QStringLiteral("TFrmPerTaxExtra");
    import.caption = QStringLiteral("特殊税或业绩工资计算器（用户可自定义）");
    import.windowItems = extraTaxItems;
    // Target first, then source: the source's position goes to the window.
    import.presets = [](ModuleArgs &args, const QList<int> &positions) {
        // Two positions exist only when the window's list had its columns. Otherwise the window
        // gets no Posit.
        if (positions.size() == 2)
            args.insert(handover::Posit, positionText(positions[1]));
    };
    RunMonthImport(import);
}

void TFrmSalaryManage::PM_InportEMCountSalaryClick()
{
    MonthImport import;
    import.className = QStringLiteral("TFrmInportCountSalary");
    import.caption = QStringLiteral("计件工资");
    import.deptKey = handover::WageDeptNo;
    import.items = {QStringLiteral("计件工资")};
    import.form = handover::MissingItemForm::ItemEntry;
    import.beepBeforeNotice = true;
    import.presets = [](ModuleArgs &args, const QList<int> &positions) {
        // The single item's column; if it is missing, the beep and the item-entry notice come
        // first and this never runs.
        args.insert(handover::Posit, positionText(positions[0]));
    };
    RunMonthImport(import);
}

void TFrmSalaryManage::PM_InportEmTimeSalaryClick()
{
    MonthImport import;
    import.className = QStringLiteral("TFrmInportTimeSalary");
    import.caption = QStringLiteral("计时工资");
    import.deptKey = handover::WageDeptNo;
    import.items = {QStringLiteral("计时工资")};
    import.form = handover::MissingItemForm::ItemEntry;
    import.presets = [](ModuleArgs &args, const QList<int> &positions) {
        args.insert(handover::Posit, positionText(positions[0]));
    };
    RunMonthImport(import);
}

void TFrmSalaryManage::MMN_IS_WorkAgeClick()
{
    MonthImport import;
    import.className = QStringLiteral("TFmworkagemanage");
    import.caption = QStringLiteral("工龄管理");
    import.items = {QStringLiteral("工龄"), QStringLiteral("本单位工龄")};
    import.noticeWhenAllMissing = handover::missingWorkAgeItemsText();
    import.presets = [](ModuleArgs &args, const QList<int> &positions) {
        // Either position may be 0 or less here, because the notice is given only when both items
        // are missing.
        args.insert(handover::Posit, positionText(positions[0]));
        args.insert(handover::Posit2, positionText(positions[1]));
        args.insert(handover::SalaryMode, 1);
    };
    import.run = [this](const ModuleArgs &args) {
        // The work age import runs through this function instead of a modal window, and it is
        // handed the function that writes each item value.
        return runWorkAgeSalaryImport(this, args, &payroll::updateSalaryItemValue);
    };
    RunMonthImport(import);
}

void TFrmSalaryManage::MMN_IS_BirthdayAClick()
{
    MonthImport import;
    import.className = QStringLiteral("TFmBirhtDaySub");
    import.caption = QStringLiteral("导入补贴");
    // With no items, nothing is checked and the window opens with just the month's arguments.
    RunMonthImport(import);
}

void TFrmSalaryManage::MMN_IS_RankSalaryClick()
{
    MonthImport import;
    import.className = QStringLiteral("TFmRankSalary");
    import.caption = QStringLiteral("等级工资与批量修改工资");
    import.ownedByApplication = true;
    RunMonthImport(import);
}

void TFrmSalaryManage::MMN_IS_SalaryItemClick()
{
    MonthImport import;
    import.className = QStringLiteral("TFmSalaryInput");
    import.caption = QStringLiteral("工资项目数据导入");
    RunMonthImport(import);
}
