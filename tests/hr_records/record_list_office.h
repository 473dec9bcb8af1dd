#pragma once

// The record lists on a small office, as the tests that stop the server
// under them open them: 财务部 with 张三 (1) and 销售部 with 李四 (2).
#include "platform/db/database.h"
#include "hr_records/record_list/fm_my_form_modal_f.h"
#include "hr_records/training/fm_trains_f.h"
#include "platform/registry.h"

#include <QString>
#include <functional>
#include <memory>

namespace record_list_office {

inline std::unique_ptr<TFmMyFormModal_f> recordList(int kind)
{
    auto window = std::make_unique<TFmMyFormModal_f>();
    window->RecKind = kind;
    return window;
}

inline std::unique_ptr<TFmMyFormModal_f> trainingList()
{
    return std::unique_ptr<TFmMyFormModal_f>(std::make_unique<TFmTrains_f>());
}

// The office and the records of `records` (statements), and the window
// `open` makes shown in list style, as large as on an office's screen.
inline std::unique_ptr<TFmMyFormModal_f> openOnTheOffice(platform::Database &db, const QString &records,
                                                         const std::function<std::unique_ptr<TFmMyFormModal_f>()> &open)
{
    db.executeScript(QStringLiteral(
        "INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '财务部');"
        "INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('02', '销售部');"
        "INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sSex,sDeptNo,iflag) VALUES (1,'A001','张三','男','01',2);"
        "INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sSex,sDeptNo,iflag) VALUES (2,'A002','李四','男','02',2)"));
    db.executeScript(records);
    platform::Registry::setValue(QStringLiteral("pvfListstyle"), QStringLiteral("0"));
    std::unique_ptr<TFmMyFormModal_f> window = open();
    window->resize(1000, 700);
    window->show();
    return window;
}

} // namespace record_list_office
