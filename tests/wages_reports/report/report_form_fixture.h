#pragma once

// What the tests of the salary report form share: finding the preview a
// print opened, running the deferred deletes by which forms release
// themselves, and a payroll fixture that leaves no preview, form or
// registration behind.
#include "core/yearsalary/salary_report_form.h"
#include "payroll/manage/frm_salary_manage.h"
#include "platform/clock.h"
#include "platform/report/report_preview.h"
#include "wages_reports/wages_reports_windows.h"

#include "payroll/salary_manage_fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace report_form_testing {

inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The visible preview window, or nullptr.
inline platform::ReportPreviewWindow *openPreview()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        if (auto *p = qobject_cast<platform::ReportPreviewWindow *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// The payroll fixture with the report windows registered. At the end every
// open preview is closed, the report form and the payroll window are gone,
// the form's registration is undone and the clock runs again.
class ReportFormFixture : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        RegisterWagesReportsWindows();
    }
    void TearDown() override
    {
        while (platform::ReportPreviewWindow *preview = openPreview())
            preview->close();
        flushDeletes();
        delete FmSalaryRep.data();
        flushDeletes();
        window.reset();
        RegisterSalaryReportForm({});
        platform::Clock::useSystemTime();
    }

    std::unique_ptr<TFrmSalaryManage> window;
};

} // namespace report_form_testing
