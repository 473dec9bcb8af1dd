#pragma once

#include "platform/db/database.h"
#include "platform/db/record_set.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// The certificates of employees (hrCertif): the register's statements and
// the editor's save, testable without their windows.
namespace certificates {

inline constexpr int CounterId = 31;
inline constexpr int ObtainStyleList = 252;
inline constexpr int CertifNameList = 253;

inline const QString AllEmployeesText = QStringLiteral("全体员工");
inline const QString SavedText = QStringLiteral("保存成功！");
inline const QString SaveFailedText = QStringLiteral("保存失败！");

// The columns every statement of the register reads, in table order.
QString selectList();
// The register's statement before a node is chosen: no rows.
QString emptySql();

// Opens the set on the certificates of the department and its
// sub-departments, or on all of them; by holder. Throws platform::DbError,
// the set left as it was.
void loadCertifList(platform::RecordSet &set, const QString &deptCode, bool all);
// Deletes the certificate as the list showed it (`listed`: its row as read).
// One another copy of the program changed or deleted since throws
// platform::RecordChangedError, nothing deleted; other failures
// platform::DbError.
void deleteCertificate(platform::Database &db, const platform::RowVersion &listed);

// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> readPictureFile(const QString &fileName);
// The file's bytes, unchanged, into the field (the row put into the edit
// state); false, with the row untouched, when the file cannot be read.
bool storePictureFile(platform::RecordSet &set, const QString &field, const QString &fileName);

// The date boxes of the editor as a save sees them.
struct LicenseDates {
    QDate issue;         // the issue day (always set)
    int validity = 0;    // 0 permanent, 1 limited
    bool endTicked = false;
    QDate end;
};

// Writes the current row when it is new or edited or `datesChanged`: a new
// row takes its id from `nextId` (the counter; -1 when it is missing), the
// dates and the validity go in (an unticked end leaves tmLicenseEnd alone),
// a chosen picture file its bytes; then the row is posted. One transaction:
// a missing counter, an unreadable file or a refused post store nothing,
// leave the row pending and give the notice "保存失败！". An unchanged row
// posts nothing. A row another copy of the program changed or deleted since
// it was read, and a holder newly chosen whom it deleted meanwhile, store
// nothing either and give RecordChangedError's notice.
platform::Done saveCertificate(platform::Database &db, platform::RecordSet &set, const LicenseDates &dates,
                               bool datesChanged, const QString &imageFile, const std::function<int()> &nextId);

} // namespace certificates
