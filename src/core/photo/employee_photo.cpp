/*
 * Reads one employee's photo type and bytes through the caller's query and closes the query. It
 * then shows one of four things: the no-photo pixmap, a cleared label, the decoded image, or an
 * error box that leaves the label as it was.
 */
#include "core/photo/employee_photo.h"

#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QLabel>

namespace {

void tellUnreadable()
{
    platform::dialogs().message({QStringLiteral("错误！"), QStringLiteral("无法显示该员工的照片！"),
                                 platform::DialogIcon::Error, platform::Ok, platform::NoButton});
}

} // namespace

void showEmployeePhoto(platform::Query &query, int emplyId, QLabel *picture, const QPixmap &withoutPhoto)
{
    query.setSql(QStringLiteral("SELECT sPhotoType,gPhoto FROM sthrEmployee WHERE iEmplyID=:EmplyID"));
    query.bind(QStringLiteral("EmplyID"), emplyId);
    QString type;
    QByteArray bytes;
    try {
        query.open();
        query.first();
        // No row for the id leaves type empty, so an unknown employee is shown like one without a
        // photo.
        if (!query.isEmpty()) {
            type = query.asString(QStringLiteral("sPhotoType")).trimmed();
            bytes = query.asBytes(QStringLiteral("gPhoto"));
        }
    } catch (const platform::DbError &) {
        // The query is closed before the box, on the failing path as on the normal one.
        query.close();
        tellUnreadable();
        return;
    }
    query.close();
    if (type.isEmpty()) {
        if (withoutPhoto.isNull())
            picture->clear();
        else
            picture->setPixmap(withoutPhoto);
        return;
    }
    if (bytes.isEmpty()) {
        picture->clear();
        return;
    }
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, type.toLower().toLatin1());
    // The stored type alone decides the decoder, so bytes of another format fail to read instead
    // of being detected.
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        tellUnreadable();
        return;
    }
    picture->setPixmap(QPixmap::fromImage(image));
}
