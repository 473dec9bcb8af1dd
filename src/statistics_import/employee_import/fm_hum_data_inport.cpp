/*
 * Sets up the shared workbook-import dialog for employee files. The constructor gives the base the
 * employee profile, built on the HRMS connection, and each showing of the window brings up the
 * help link. The existence test and the department lookup wrap the base's check and the profile's
 * lookup. The help link opens a picture from the program folder.
 */
#include "statistics_import/employee_import/fm_hum_data_inport.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/program_folder.h"
#include "platform/ui/desktop.h"
#include "platform/ui/guarded_slot.h"
#include "statistics_import/employee_import/employee_import_profile.h"

#include <QFileInfo>
#include <QLabel>
#include <QUrl>
#include <QWidget>

TFmHumDataInport::TFmHumDataInport(QWidget *parent) : TFmExcelImportBase(parent)
{
    setObjectName(QStringLiteral("FmHumDataInport"));
    applyProfile(employee_import::employeeImportProfile(DMhrms->ADOConnectionHrms));
    Lbl_selfinphelp->setText(QStringLiteral("自定义信息导入说明"));
    resize(750, 500);
}

void TFmHumDataInport::showEvent(QShowEvent *event)
{
    TFmExcelImportBase::showEvent(event);
    // The base's show handling runs first, then FormShow, on every showing, not just the first.
    RunGuarded([this] { FormShow(); });
}

void TFmHumDataInport::FormShow()
{
    Pnl_LeftHeader->setFixedHeight(37);
    Lbl_selfinphelp->show();
}

bool TFmHumDataInport::EmployeeExists(const QString &key, bool byNumber) { return ItemExists(key, byNumber); }

void TFmHumDataInport::FindDeptNo(QString &deptName, QString &deptNo)
{
    // An unknown or empty name gets UnassignedDeptNo and also overwrites the caller's deptName
    // with UnassignedDeptName. A DbError from the lookup passes on to the caller.
    if (const auto code = employee_import::findDeptNo(DMhrms->ADOConnectionHrms, deptName)) {
        deptNo = *code;
    } else {
        deptNo = employee_import::UnassignedDeptNo;
        deptName = employee_import::UnassignedDeptName;
    }
}

void TFmHumDataInport::Lbl_selfinphelpClick()
{
    const QString help = platform::ProgramFolder::file(QStringLiteral("selfinphelp.jpg"));
    // When the picture is absent, a click does nothing and nothing is told.
    if (QFileInfo::exists(help))
        platform::openOrTell(QUrl::fromLocalFile(help));
}
