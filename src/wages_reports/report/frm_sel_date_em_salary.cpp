/*
 * Collects one employee and a range of years, then hands them to a year-by-month pay summary and
 * closes. The employee picker fills both the visible name and a hidden id label, and the year
 * boxes filter keys so they only take digits and backspace. OK passes the four texts to
 * checkYearSummary, and only a successful check calls ShowYearSalaryPivot and accepts the dialog.
 * Each time the dialog is shown by the program, both years reset to the current one. Registration
 * builds a fresh dialog for every request and applies any id or name preset before it is shown.
 */
#include "wages_reports/report/frm_sel_date_em_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_registry.h"
#include "core/pickers/fm_emp_select.h"
#include "platform/clock.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"
#include "wages_reports/report/year_summary_request.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QSpinBox *yearBox(QWidget *parent, const QString &name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // Four-digit years fit in this range; 0 is the lowest value, and it is also the text the key
    // filter writes into a box that was cleared.
    box->setRange(0, 9999);
    box->setMinimumWidth(90);
    return box;
}

} // namespace

TFrmSelDateEmSalary::TFrmSelDateEmSalary(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSelDateEmSalary"));
    setWindowTitle(QStringLiteral("员工收入汇总"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Lbl_EmID = new QLabel(this);
    Lbl_EmID->setObjectName(QStringLiteral("Lbl_EmID"));
    // The id is kept as label text, because OK reads it with text(). It stays empty until the
    // picker or a registration preset fills it, and checkYearSummary receives it as it stands.
    Lbl_EmID->hide();
    Edt_EmName = new QLineEdit(this);
    Edt_EmName->setObjectName(QStringLiteral("Edt_EmName"));
    SBtn_SelectEm = new QToolButton(this);
    SBtn_SelectEm->setObjectName(QStringLiteral("SBtn_SelectEm"));
    SBtn_SelectEm->setText(QStringLiteral("..."));
    SBtn_SelectEm->setToolTip(QStringLiteral("选择员工"));
    SE_BeginDate = yearBox(this, QStringLiteral("SE_BeginDate"));
    SE_EndDate = yearBox(this, QStringLiteral("SE_EndDate"));
    Btn_Ok = new QPushButton(QStringLiteral("确定"), this);
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Ok->setDefault(true);
    Btn_Cancel = new QPushButton(QStringLiteral("取消"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("员工姓名："), this), 0, 0, Qt::AlignRight);
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(2);
    nameRow->addWidget(Edt_EmName, 1);
    nameRow->addWidget(SBtn_SelectEm);
    fields->addLayout(nameRow, 0, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("汇总起始年："), this), 1, 0, Qt::AlignRight);
    fields->addWidget(SE_BeginDate, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("年"), this), 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("汇总截止年："), this), 2, 0, Qt::AlignRight);
    fields->addWidget(SE_EndDate, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("年"), this), 2, 2);
    fields->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_Ok);
    buttons->addWidget(Btn_Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // A fixed border: the dialog keeps the size of its content.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    Edt_EmName->setMinimumWidth(160);

    setTabOrder(Edt_EmName, SBtn_SelectEm);
    setTabOrder(SBtn_SelectEm, SE_BeginDate);
    setTabOrder(SE_BeginDate, SE_EndDate);
    setTabOrder(SE_EndDate, Btn_Ok);
    setTabOrder(Btn_Ok, Btn_Cancel);

    // These filters send every key pressed in either year box through eventFilter first, before
    // the spin box handles it.
    SE_BeginDate->installEventFilter(this);
    SE_EndDate->installEventFilter(this);
    connect(SBtn_SelectEm, &QToolButton::clicked, this, GuardedSlot(this, &TFrmSelDateEmSalary::SBtn_SelectEmClick));
    connect(Btn_Ok, &QPushButton::clicked, this, GuardedSlot(this, &TFrmSelDateEmSalary::Btn_OkClick));
    connect(Btn_Cancel, &QPushButton::clicked, this, GuardedSlot(this, &TFrmSelDateEmSalary::Btn_CancelClick));

    // By default the summary is forwarded to the data module, so a later assignment to this member
    // is what redirects where the summary goes.
    ShowYearSalaryPivot = [](const QString &id, const QString &title, const QString &from, const QString &to) {
        DMhrms->ShowYearSalaryPivot(id, title, from, to);
    };
}

void TFrmSelDateEmSalary::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show that comes from the program, such as exec or show, runs FormShow. A show from
    // the window system, such as a restore after minimising, keeps the years the user typed.
    if (!event->spontaneous())
        GuardedSlot(this, &TFrmSelDateEmSalary::FormShow)();
}

void TFrmSelDateEmSalary::FormShow()
{
    // Both boxes start at the current year, so a summary of just this year needs no typing.
    const int year = platform::Clock::today().year();
    SE_BeginDate->setValue(year);
    SE_EndDate->setValue(year);
}

void TFrmSelDateEmSalary::SBtn_SelectEmClick()
{
    // The picker lives on the stack for this call only, and its id and name are copied out before
    // it is destroyed.
    TFmEmpSelect picker(this);
    FmEmpSelect = &picker;
    picker.AddAllNode = 1;
    // A cancelled pick leaves the previous id and name in place; focus returns to the name field
    // in both cases.
    if (platform::dialogs().runModal(picker) == QDialog::Accepted) {
        Lbl_EmID->setText(QString::number(picker.EmplyID));
        Edt_EmName->setText(picker.EmplyName);
    }
    Edt_EmName->setFocus();
}

void TFrmSelDateEmSalary::Btn_OkClick()
{
    // The years go over as displayed text rather than as spin box values. A failed check returns
    // with the dialog still open and the summary not requested.
    const platform::Outcome<wages_reports::YearSummaryRequest> request = wages_reports::checkYearSummary(
        Lbl_EmID->text(), Edt_EmName->text(), SE_BeginDate->text(), SE_EndDate->text());
    if (!platform::succeeded(request))
        return;
    // A refusal by the data module (another report open) closes the dialog all the same.
    ShowYearSalaryPivot(request->emplyId, request->title, request->fromYear, request->toYear);
    accept();
}

void TFrmSelDateEmSalary::Btn_CancelClick() { reject(); }

bool TFrmSelDateEmSalary::eventFilter(QObject *watched, QEvent *event)
{
    // qobject_cast gives null for any widget that is not a spin box, and the comparison below then
    // sends it on to the base filter.
    auto *box = qobject_cast<QSpinBox *>(watched);
    if (event->type() != QEvent::KeyPress || (box != SE_BeginDate && box != SE_EndDate))
        return QDialog::eventFilter(watched, event);
    const QString typed = static_cast<QKeyEvent *>(event)->text();
    // Keys without a character (arrows, Tab) and control keys other than
    // backspace (Enter, Escape) keep their usual meaning.
    if (typed.size() != 1 || (typed.at(0).category() == QChar::Other_Control && typed.at(0) != u'\b'))
        return QDialog::eventFilter(watched, event);
    // A cleared box gets "0" through its inner line edit before the key is judged, so the box
    // never holds empty text while the key is handled.
    if (box->text().trimmed().isEmpty())
        box->findChild<QLineEdit *>()->setText(QStringLiteral("0"));
    const QChar key = typed.at(0);
    // Returning true swallows the key. For example, 'a' or '-' is dropped, while '7' and backspace
    // return false and reach the box.
    const bool kept = key == u'\b' || (key >= u'0' && key <= u'9');
    return !kept;
}

void RegisterSelDateEmSalaryWindow()
{
    // The second entry builds a new dialog on each call and records it in FrmSelDateEmSalary; the
    // first entry always returns null.
    RegisterModuleWindow(QStringLiteral("TFrmSelDateEmSalary"),
                         {[]() -> QWidget * { return nullptr; },
                          [](const ModuleArgs &args) -> QWidget * {
                              auto *dialog = new TFrmSelDateEmSalary;
                              FrmSelDateEmSalary = dialog;
                              // Each preset is applied only when its key is present. A name given
                              // without an id leaves the hidden id empty, and that empty text goes
                              // to checkYearSummary.
                              if (args.contains(QStringLiteral("Lbl_EmID")))
                                  dialog->Lbl_EmID->setText(args.value(QStringLiteral("Lbl_EmID")).toString());
                              if (args.contains(QStringLiteral("Edt_EmName")))
                                  dialog->Edt_EmName->setText(args.value(QStringLiteral("Edt_EmName")).toString());
                              return dialog;
                          },
                          {}});
}
