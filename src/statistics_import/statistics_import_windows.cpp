#include "statistics_import/statistics_import_windows.h"

#include "core/modules/module_registry.h"
#include "statistics_import/allowance/fm_birht_day_sub.h"
#include "statistics_import/data_import/fm_hum_data_inport_cur.h"
#include "statistics_import/employee_import/fm_hum_data_inport.h"
#include "statistics_import/join_leave/fm_em_sat.h"
#include "statistics_import/reminders/fm_human_work.h"
#include "statistics_import/statistics/frm_stat_human.h"

#include <memory>

void RegisterStatisticsImportWindows()
{
    // The HR reminders, opened at start-up and from the employee browser.
    RegisterModuleWindow(QStringLiteral("TFmHumanWork"), SingleInstanceFactory<TFmHumanWork>(FmHumanWork));

    // The employee import: the dispatcher keeps one window between uses, the
    // browser makes a fresh one each time, which never takes the kept one's place.
    ModuleWindowFactory employeeImport;
    employeeImport.living = [] { return static_cast<QWidget *>(FmHumDataInport.data()); };
    employeeImport.create = [](const ModuleArgs &) -> QWidget * {
        auto *window = new TFmHumDataInport;
        if (!FmHumDataInport)
            FmHumDataInport = window;
        return window;
    };
    RegisterModuleWindow(QStringLiteral("TFmHumDataInport"), employeeImport);

    // The import of products, work procedures or custom fields: a new window
    // for each import, its mode set before it is shown.
    RegisterModuleWindow(QStringLiteral("TFmHumDataInportCur"),
                         {[]() -> QWidget * { return nullptr; },
                          [](const ModuleArgs &args) -> QWidget * {
                              auto *window = new TFmHumDataInportCur;
                              FmHumDataInportCur = window;
                              window->InportMode = args.value(QStringLiteral("InportMode")).toInt();
                              return window;
                          },
                          {}});

    // The birthday allowance, an import into the payroll window's month.
    RegisterModuleWindow(QStringLiteral("TFmBirhtDaySub"),
                         SingleInstanceFactory<TFmBirhtDaySub>(
                             FmBirhtDaySub, [](TFmBirhtDaySub *w, const ModuleArgs &args) { w->ApplyArgs(args); }));

    // The personnel statistics: a new mode prepares the living window again.
    // A window whose departments cannot be read does not open: its box said why.
    const auto applyMode = [](TFrmStatHuman *w, const ModuleArgs &args) {
        w->SetStatMode(args.value(QStringLiteral("StatMode"), 1).toInt());
    };
    ModuleWindowFactory statistics = SingleInstanceFactory<TFrmStatHuman>(FrmStatHuman, applyMode);
    statistics.create = [applyMode](const ModuleArgs &args) -> QWidget * {
        auto window = std::make_unique<TFrmStatHuman>();
        applyMode(window.get(), args);
        if (!window->FormShow())
            return nullptr;
        FrmStatHuman = window.get();
        return window.release();
    };
    RegisterModuleWindow(QStringLiteral("TFrmStatHuman"), statistics);

    // The join and leave counts: a dialog made for each showing, as the browser
    // asks; none when its departments cannot be read.
    ModuleWindowFactory joinLeave;
    joinLeave.create = [](const ModuleArgs &) -> QWidget * {
        auto window = std::make_unique<TFmEmSat>();
        if (!window->FormShow())
            return nullptr;
        FmEmSat = window.get();
        return window.release();
    };
    RegisterModuleWindow(QStringLiteral("TFmEmSat"), joinLeave);
}
