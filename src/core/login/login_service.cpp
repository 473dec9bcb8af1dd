#include "core/login/login_service.h"

#include "core/machine_info.h"
#include "core/passwords.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/registry.h"

namespace LoginService {

namespace {
const QString kLogedUser = QStringLiteral("LogedUser");
const QString kLastUser = QStringLiteral("LastUser");
} // namespace

CheckResult CheckAndRecord(platform::Database &db, const QString &user, const QString &password)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT uID, uGroup, uDisable, uPassword FROM tLogin WHERE uID=:User"));
    q.bind(QStringLiteral("User"), user);
    try {
        q.open();
    } catch (const platform::DbError &) {
        return {Outcome::LookupFailed, {}};
    }
    if (q.isEmpty() || !Passwords::Verify(q.asString(QStringLiteral("uPassword")), password))
        return {Outcome::WrongPair, {}};
    if (q.asInt(QStringLiteral("uDisable")) == 1)
        return {Outcome::Disabled, {}};
    const QString group = q.asString(QStringLiteral("uGroup"));

    q.setSql(QStringLiteral("UPDATE tLogin SET uDate=:LoginDate, uComputer=:Computer, uIP=:IP, ubOnline=:Online "
                            "WHERE uID=:User"));
    q.bind(QStringLiteral("LoginDate"), platform::Clock::now())
        .bind(QStringLiteral("Computer"), MachineInfo::computerName())
        .bind(QStringLiteral("IP"), MachineInfo::localIp())
        .bind(QStringLiteral("Online"), true)
        .bind(QStringLiteral("User"), user);
    try {
        q.execute();
    } catch (const platform::DbError &) {
        return {Outcome::RecordFailed, {}};
    }
    return {Outcome::Accepted, group};
}

QString RefusalText(Outcome outcome)
{
    switch (outcome) {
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
    if (q.isEmpty() || !Passwords::Verify(q.asString(QStringLiteral("uPassword")), oldPassword))
        return OldPassword::Wrong;
    return OldPassword::Correct;
}

void StorePassword(platform::Database &db, const QString &user, const QString &newPassword)
{
    db.execute(QStringLiteral("UPDATE tLogin SET uPassword=:Password WHERE uID=:User"),
               {{QStringLiteral("Password"), Passwords::Hash(newPassword)}, {QStringLiteral("User"), user}});
}

QString LastUser() { return platform::Registry::value(kLastUser); }

QStringList RememberedUsers()
{
    const QStringList names = platform::Registry::valueNames(kLogedUser);
    return names.isEmpty() ? QStringList{QStringLiteral("admin")} : names;
}

void RememberLogin(const QString &typedName, const QStringList &listedNames)
{
    platform::Registry::setValue(kLastUser, typedName);
    if (!listedNames.contains(typedName, Qt::CaseSensitive))
        platform::Registry::setValue(typedName, typedName, kLogedUser);
}

} // namespace LoginService
