#include "hr_records/hr_records_windows.h"

#include "core/modules/module_registry.h"
#include "hr_records/certif/fm_certif_manage.h"
#include "hr_records/evaluate/frm_edit_evaluate.h"
#include "hr_records/insurance/fm_ins_data_manage.h"
#include "hr_records/insurance/fm_ins_man_manage.h"
#include "hr_records/record_list/fm_my_form_modal_f.h"
#include "hr_records/resout/fm_res_out_manage.h"
#include "hr_records/rewpun/fm_rew_pun.h"
#include "hr_records/training/frm_edit_emply_train.h"
#include "hr_records/training/frm_edit_train.h"
#include "hr_records/training/fm_trains_f.h"

void RegisterHrRecordsWindows()
{
    // The evaluation editor, opened modally by the record window opener.
    RegisterModuleWindow(QStringLiteral("TFrmEditEvaluate_f"),
                         SingleInstanceFactory<TFrmEditEvaluate_f>(
                             FrmEditEvaluate_f, [](TFrmEditEvaluate_f *w, const ModuleArgs &args) {
                                 w->RecId = args.value(QStringLiteral("RecId")).toInt();
                             }));

    // The reward and punishment editor, opened modally by the record window opener.
    RegisterModuleWindow(QStringLiteral("TFmRewPun"),
                         SingleInstanceFactory<TFmRewPun>(FmRewPun, [](TFmRewPun *w, const ModuleArgs &args) {
                             w->RecId = args.value(QStringLiteral("RecId")).toInt();
                         }));

    // The insured persons register, a single window of the module dispatcher.
    RegisterModuleWindow(QStringLiteral("TFmInsManManage"), SingleInstanceFactory<TFmInsManManage>(FmInsManManage));

    // The monthly insurance dues, a single window of the module dispatcher.
    RegisterModuleWindow(QStringLiteral("TFmInsDataManage"), SingleInstanceFactory<TFmInsDataManage>(FmInsDataManage));

    // The certificates register, opened by the dispatcher.
    RegisterModuleWindow(QStringLiteral("TFmCertifManage"), SingleInstanceFactory<TFmCertifManage>(FmCertifManage));

    // The article issue register, opened by the dispatcher.
    RegisterModuleWindow(QStringLiteral("TFmResOutManage"), SingleInstanceFactory<TFmResOutManage>(FmResOutManage));

    // The record lists of rewards and punishments and of evaluations: a new
    // window for each kind, which the record window opener keeps one of.
    ModuleWindowFactory recordList;
    recordList.living = []() -> QWidget * { return nullptr; };
    recordList.create = [](const ModuleArgs &args) -> QWidget * {
        auto *w = new TFmMyFormModal_f;
        w->RecKind = args.value(QStringLiteral("RecKind")).toInt();
        return w;
    };
    RegisterModuleWindow(QStringLiteral("TFmMyFormModal_f"), recordList);

    // The training window, a single window of the module dispatcher.
    RegisterModuleWindow(QStringLiteral("TFmTrains_f"), SingleInstanceFactory<TFmTrains_f>(FmTrains_f));

    // The training item editor and one employee's training record editor,
    // each made anew by the record window opener and shown modally.
    RegisterModuleWindow(QStringLiteral("TFrmEditTrain"),
                         {[]() -> QWidget * { return nullptr; },
                          [](const ModuleArgs &args) -> QWidget * {
                              auto *w = new TFrmEditTrain;
                              w->TrainID = args.value(QStringLiteral("TrainID")).toInt();
                              return w;
                          },
                          {}});
    RegisterModuleWindow(QStringLiteral("TFrmEditEmplyTrain"),
                         {[]() -> QWidget * { return nullptr; },
                          [](const ModuleArgs &args) -> QWidget * {
                              auto *w = new TFrmEditEmplyTrain;
                              w->TrainID = args.value(QStringLiteral("TrainID")).toInt();
                              w->EmplyID = args.value(QStringLiteral("EmplyID")).toInt();
                              w->edtEmply->setText(args.value(QStringLiteral("EmplyName")).toString());
                              return w;
                          },
                          {}});
}
