/*
 * Holds the database side of the certificate register and its editor. It provides the column list
 * and statements that open the register's record set, the delete of one listed row, the reading of
 * a picture file into bytes, and the save of the editor's current row. The save combines the
 * fields already edited in the set with date values kept outside it, writing a date only where it
 * differs from the stored one, all inside one transaction. Delete checks a row version first, and
 * the save turns a RecordChangedError into its notice.
 */
#include "hr_records/certif/certificate_store.h"

#include "core/dept_subtree.h"
#include "hr_records/employee_on_file.h"
#include "hr_records/insurance/insured_person.h"
#include "platform/db/query.h"

#include <QFile>

namespace certificates {

namespace {

const QString IssueColumn = QStringLiteral("tmLicenseTime");
const QString EndColumn = QStringLiteral("tmLicenseEnd");
const QString ValidityColumn = QStringLiteral("iValidityPeriod");

platform::Notice saveFailed()
{
    return platform::Notice{QStringLiteral("信息"), SaveFailedText, platform::NoticeKind::Plain, false};
}

bool differsFromDay(const QVariant &stored, const QDate &day)
{
    // A stored value that cannot be read as a day counts as different, so the picker's day is
    // written over it.
    const std::optional<QDate> storedDay = insurance::storedDay(stored);
    return !storedDay || *storedDay != day;
}

} // namespace

QString selectList()
{
    return QStringLiteral("select  iCertifID,iEmplyID,sName,sDeptNo,sDept,sCertifName,sCertifExtra,sCertifNo,"
                          "sCertifBrief,sObtainStyle,sLicenseDept,tmLicenseTime,tmLicenseEnd,iValidityPeriod,"
                          "sApproveDept,sApproveMan,bImageOk,sImagePath,biImage,iFlag,sReserve1,sReserve2,"
                          "iReserve1,iReserve2 ");
}

QString emptySql() { return selectList() + QStringLiteral(" from hrCertif where 1=2 order by iEmplyID"); }

void loadCertifList(platform::RecordSet &set, const QString &deptCode, bool all)
{
    set.openInstead([&] {
        if (all) {
            set.setSql(selectList() + QStringLiteral(" from hrCertif order by iEmplyID"));
        } else {
            set.setSql(selectList() + QStringLiteral(" from hrCertif where (")
                       + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("Dept"))
                       + QStringLiteral(") order by iEmplyID"));
            // Binds the department code to the Dept parameter that the subtree condition refers
            // to.
            bindDeptSubtree(set, QStringLiteral("Dept"), deptCode);
        }
    });
}

void deleteCertificate(platform::Database &db, const platform::RowVersion &listed)
{
    platform::Transaction transaction(db);
    // The check runs inside the same transaction as the delete, so the row is compared and removed
    // together.
    listed.check(db);
    db.execute(QStringLiteral("delete from hrCertif where iCertifID=:Id"),
               {{QStringLiteral("Id"), listed.key(QStringLiteral("iCertifID"))}});
    transaction.commit();
}

std::optional<QByteArray> readPictureFile(const QString &fileName)
{
    QFile file(fileName);
    // An empty name is refused before any open is tried.
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error after opening also counts as unreadable, so partial bytes are never returned.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool storePictureFile(platform::RecordSet &set, const QString &field, const QString &fileName)
{
    // The file is read before edit, so an unreadable file leaves the row out of the edit state.
    const std::optional<QByteArray> bytes = readPictureFile(fileName);
    if (!bytes)
        return false;
    set.edit();
    set.setValue(field, *bytes);
    return true;
}

platform::Done saveCertificate(platform::Database &db, platform::RecordSet &set, const LicenseDates &dates,
                               bool datesChanged, const QString &imageFile, const std::function<int()> &nextId)
{
    // With nothing pending, the call returns success without touching the database.
    if (!set.isEditing() && !datesChanged)
        return platform::Done::done();
    // Read first: a picture that cannot be read stores nothing at all.
    std::optional<QByteArray> picture;
    if (!imageFile.isEmpty()) {
        picture = readPictureFile(imageFile);
        if (!picture)
            return saveFailed();
    }
    try {
        platform::Transaction transaction(db);
        // edit() is needed for the case where only the dates changed and the row was still
        // browsing.
        set.edit();
        if (set.state() == platform::RecordSet::State::Insert) {
            // Only a new row draws an id, so editing an existing row does not advance the counter.
            // A result of -1 returns the failure before post, with the transaction uncommitted.
            const int id = nextId();
            if (id < 0)
                return saveFailed();
            set.setValue(QStringLiteral("iCertifID"), id);
        }
        if (differsFromDay(set.value(IssueColumn), dates.issue))
            set.setValue(IssueColumn, insurance::wholeDayText(dates.issue));
        // A null validity is always written, even when it would equal dates.validity.
        if (set.value(ValidityColumn).isNull() || set.value(ValidityColumn).toInt() != dates.validity)
            set.setValue(ValidityColumn, dates.validity);
        // An unticked end never writes tmLicenseEnd, so any stored end day stays as it is.
        if (dates.endTicked && differsFromDay(set.value(EndColumn), dates.end))
            set.setValue(EndColumn, insurance::wholeDayText(dates.end));
        if (picture)
            set.setValue(QStringLiteral("biImage"), *picture);
        // The holder check runs before post, inside the transaction.
        hr_records::checkChosenEmployee(db, set, QStringLiteral("iEmplyID"));
        if (!set.post())
            return saveFailed();
        transaction.commit();
        return platform::Done::done();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return saveFailed();
    }
}

} // namespace certificates
