#pragma once

#include <QPixmap>

class QLabel;

namespace platform {
class Query;
}

// Shows an employee's stored photo (sthrEmployee.sPhotoType, gPhoto) in a
// picture control, decoded in memory by the stored type; no file is written.
// - no type: `withoutPhoto` (a null pixmap clears the picture);
// - a type without bytes: the picture is cleared, without a message;
// - bytes that do not decode, or a failing read: "无法显示该员工的照片！",
//   and the picture keeps what it showed.
// The query is closed in every case.
void showEmployeePhoto(platform::Query &query, int emplyId, QLabel *picture, const QPixmap &withoutPhoto = {});
