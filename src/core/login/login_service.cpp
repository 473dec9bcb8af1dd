/*
 * Runs the account checks against table tLogin without any window, and keeps the remembered login
 * names in the registry. A login reads the account row and verifies it, then, inside a
 * transaction, confirms with a RowVersion that group, disable flag and password are unchanged
 * before writing the login details. A change in between raises RecordChangedError, and
 * CheckAndRecord retries up to three attempts. StorePassword hashes outside the transaction and
 * pins the exact hash it verified.
 */
#include "core/login/login_service.h"

#include "core/machine_info.h"
#include "core/passwords.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"
#include "platform/registry.h"

namespace LoginService {

namespace {
// kLogedUser names a registry group whose value names are the remembered users; kLastUser is a
// single value.
const QString kLogedUser = QStringLiteral("LogedUser");
const QString kLastUser = QStringLiteral("LastUser");
} // namespace

namespace {

// One look at the account and, when it may log in, the record of the login,
// which rests on the account as verified: another copy's change of it in
// between (a delete, a disable, a new password) throws RecordChangedError
// and records nothing.
CheckResult checkAndRecordOnce(platform::Database &db, const QString &user, const QString &password)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT uID, uGroup, uDisable, uPassword FROM tLogin WHERE uID=:User"));
    q.bind(QStringLiteral("User"), user);
    try {
        q.open();
    } catch (const platform::DbError &) {
        return {Outcome::LookupFailed, {}};
    }
    // A missing account and a wrong password both give WrongPair, so the two cannot be told apart
    // from outside.
    if (q.isEmpty() || !Passwords::Verify(q.asString(QStringLiteral("uPassword")), password))
        return {Outcome::WrongPair, {}};
    // The disable flag is looked at only after the password verifies, so a disabled account with a
    // wrong password reports WrongPair. Only the value 1 counts as disabled.
    if (q.asInt(QStringLiteral("uDisable")) == 1)
        return {Outcome::Disabled, {}};
    const QString group = q.asString(QStringLiteral("uGroup"));
    // Takes a snapshot of the row, keyed by uID, with the three fields as they were just read. The
    // write below goes ahead only while all three still match.
    const platform::RowVersion verified = platform::RowVersion::of(
        q, QStringLiteral("tLogin"), {QStringLiteral("uID")},
        {QStringLiteral("uGroup"), QStringLiteral("uDisable"), QStringLiteral("uPassword")});

    try {
        platform::Transaction transaction(db);
        // The check runs inside the transaction and before the UPDATE, so a row changed since the
        // read throws before anything is written.
        verified.check(db);
        db.execute(QStringLiteral("UPDATE tLogin SET uDate=:LoginDate, uComputer=:Computer, uIP=:IP, ubOnline=:Online "
                                  "WHERE uID=:User"),
                   {{QStringLiteral("LoginDate"), platform::Clock::now()},
                    {QStringLiteral("Computer"), MachineInfo::computerName()},
                    {QStringLiteral("IP"), MachineInfo::localIp()},
                    {QStringLiteral("Online"), true},
                    {QStringLiteral("User"), user}});
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        throw;
    } catch (const platform::DbError &) {
        return {Outcome::RecordFailed, {}};
    }
    return {Outcome::Accepted, group};
}

} // namespace

CheckResult CheckAndRecord(platform::Database &db, const QString &user, const QString &password)
{
    // Changed between the look and the record: looked at again as it is now.
    for (int attempt = 1;; ++attempt) {
        try {
            return checkAndRecordOnce(db, user, password);
        } catch (const platform::RecordChangedError &) {
            if (attempt == 3)
                return {Outcome::RecordFailed, {}};
        }
    }
}

QString RefusalText(Outcome outcome)
{
    switch (outcome) {
    // Accepted has no refusal text; the return after the switch covers values outside the enum.
    case Outcome::Accepted: return {};
    case Outcome::WrongPair: return QStringLiteral("用户名或密码错误");
    case Outcome::Disabled: return QStringLiteral("此用户被禁止使用，如果要使用,请用admin登陆用户管理授权");
    case Outcome::LookupFailed: return QStringLiteral("登陆出现异常，退出");
    case Outcome::RecordFailed: return QStringLiteral("错误号：登陆002");
    }
    return {};
}

OldPassword CheckOldPassword(platform::Database &db, const QString &user, const QString &oldPassword)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT uPassword FROM tLogin WHERE uID=:User"));
    q.bind(QStringLiteral("User"), user);
    try {
        q.open();
    } catch (const platform::DbError &) {
        return OldPassword::LookupFailed;
    }
    // As in the login, a missing account gives Wrong.
    if (q.isEmpty() || !Passwords::Verify(q.asString(QStringLiteral("uPassword")), oldPassword))
        return OldPassword::Wrong;
    return OldPassword::Correct;
}

void StorePassword(platform::Database &db, const QString &user, const QString &oldPassword,
                   const QString &newPassword)
{
    // Hashing takes long: it happens before the write's transaction, which
    // then only checks that the hash verified is still the one stored.
    const QVariant stored = db.scalar(QStringLiteral("SELECT uPassword FROM tLogin WHERE uID=:User"),
                                      {{QStringLiteral("User"), user}});
    // No row, or an old password that no longer verifies, is reported as RecordChangedError before
    // any hashing starts.
    if (!stored.isValid() || !Passwords::Verify(stored.toString(), oldPassword))
        throw platform::RecordChangedError();
    const QString hash = Passwords::Hash(newPassword);
    platform::Transaction transaction(db);
    // Pins uPassword to the exact hash read above. If another copy changed it while the new hash
    // was being computed, check throws and the UPDATE never runs.
    platform::RowVersion(QStringLiteral("tLogin"), {{QStringLiteral("uID"), user}},
                         {{QStringLiteral("uPassword"), stored}})
        .check(db);
    db.execute(QStringLiteral("UPDATE tLogin SET uPassword=:Password WHERE uID=:User"),
               {{QStringLiteral("Password"), hash}, {QStringLiteral("User"), user}});
    transaction.commit();
}

QString LastUser() { return platform::Registry::value(kLastUser); }

QStringList RememberedUsers()
{
    const QStringList names = platform::Registry::valueNames(kLogedUser);
    // An empty registry group gives the single name "admin".
    return names.isEmpty() ? QStringList{QStringLiteral("admin")} : names;
}

void RememberLogin(const QString &typedName, const QStringList &listedNames)
{
    platform::Registry::setValue(kLastUser, typedName);
    // The test is case-sensitive: typing "Admin" while "admin" is listed stores "Admin" as a
    // further value. The value name and the value are both the typed name.
    if (!listedNames.contains(typedName, Qt::CaseSensitive))
        platform::Registry::setValue(typedName, typedName, kLogedUser);
}

} // namespace LoginService
