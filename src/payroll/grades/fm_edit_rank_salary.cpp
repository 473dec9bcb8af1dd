/*
 * Dialog for one salary grade's name and amount. The grade id is held in Edt_SalaryRank's "Tag"
 * property. FormShow reads the stored grade and keeps its row version in m_read, and Btn_OkClick
 * hands that version, with the edited texts, to saveSalaryGrade. The OK button has two
 * connections, the guarded save and then accept, which Qt runs in that order, so the save finishes
 * before the dialog closes. eventFilter checks the amount box one keystroke at a time.
 */
#include "payroll/grades/fm_edit_rank_salary.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/grades/salary_grade_store.h"
#include "payroll/salary_list_globals.h"
#include "platform/db/db_error.h"
#include "platform/text/number_format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guarded_slot.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const char *const kTag = "Tag";

// The amount box takes digits, "-", one "." and Backspace; other typed
// characters are refused. Keys that type nothing (arrows, Delete) pass.
bool amountKeyAccepted(const QString &current, QChar key)
{
    // Backspace arrives as character 8 in the key text.
    if (key == QChar(8))
        return true;
    if ((key >= u'0' && key <= u'9') || key == u'-')
        return true;
    // Digits and "-" pass anywhere and any number of times. "." passes only while the text has
    // none, so "12.5" refuses a second ".".
    return key == u'.' && !current.contains(u'.');
}

} // namespace

TFmEditRankSalary::TFmEditRankSalary(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FmEditRankSalary"));
    setWindowTitle(QStringLiteral("编辑工资等级"));

    Edt_SalaryRank = new QLineEdit(this);
    Edt_SalaryRank->setObjectName(QStringLiteral("Edt_SalaryRank"));
    Edt_SalaryRank->setProperty(kTag, 0);
    Edt_Price = new QLineEdit(QStringLiteral("0.00"), this);
    Edt_Price->setObjectName(QStringLiteral("Edt_Price"));
    Edt_Price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edt_Price->installEventFilter(this);
    Btn_Ok = new QPushButton(QStringLiteral("确定"), this);
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Ok->setDefault(true);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("工资等级"), this));
    layout->addWidget(Edt_SalaryRank, 3);
    layout->addWidget(new QLabel(QStringLiteral("金额"), this));
    layout->addWidget(Edt_Price, 2);
    layout->addWidget(Btn_Ok);
    resize(348, 47);

    // The button closes the dialog whatever the save did, after the guard
    // has shown a failure nobody caught.
    connect(Btn_Ok, &QPushButton::clicked, this, GuardedSlot(this, &TFmEditRankSalary::Btn_OkClick));
    connect(Btn_Ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFmEditRankSalary::SetGradeId(int id)
{
    Edt_SalaryRank->setProperty(kTag, id);
}

int TFmEditRankSalary::GradeId() const
{
    return Edt_SalaryRank->property(kTag).toInt();
}

void TFmEditRankSalary::FormShow()
{
    // A new grade (id 0) leaves the boxes as built and m_read untouched.
    if (GradeId() <= 0)
        return;
    std::optional<payroll::SalaryGrade> grade;
    try {
        grade = payroll::loadSalaryGrade(DMhrms->ADOConnectionHrms, GradeId());
    } catch (const platform::DbError &) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return;
    }
    // A grade that no longer exists also leaves everything as built.
    if (!grade)
        return;
    m_read = grade->Version;
    Edt_SalaryRank->setText(grade->Name);
    Edt_Price->setText(platform::formatFloat(SalaryNumberMask, grade->Amount));
}

bool TFmEditRankSalary::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edt_Price && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (typed.size() == 1 && (typed.at(0).isPrint() || typed.at(0) == QChar(8))) {
            // An empty box is first refilled with SalaryNumberMask, with the caret at the start,
            // and the key is then checked against that text.
            if (Edt_Price->text().isEmpty()) {
                Edt_Price->setText(SalaryNumberMask);
                Edt_Price->setCursorPosition(0);
            }
            // Returning true swallows the key; every other key goes on to the box.
            if (!amountKeyAccepted(Edt_Price->text(), typed.at(0)))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFmEditRankSalary::Btn_OkClick()
{
    // The serial-number reader is passed as a callback, so it runs only if the store calls it. The
    // result of succeeded is dropped because accept follows in any case.
    platform::succeeded(payroll::saveSalaryGrade(
        DMhrms->ADOConnectionHrms, [] { return DMhrms->NextSerialNo(9); }, GradeId(), m_read, Edt_SalaryRank->text(),
        Edt_Price->text()));
}
