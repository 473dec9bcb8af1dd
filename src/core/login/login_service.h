#pragma once

#include "platform/db/database.h"

#include <QString>
#include <QStringList>

// The account checks of the login and the password change, without a window.
namespace LoginService {

enum class Outcome { Accepted, WrongPair, Disabled, LookupFailed, RecordFailed };

struct CheckResult {
    Outcome outcome = Outcome::WrongPair;
    QString group;
};

// Looks the account up by name (any letter case), verifies the password
// exactly, refuses a disabled account, and records the login (time from the
// program's clock, computer name, address, online flag) on success.
CheckResult CheckAndRecord(platform::Database &db, const QString &user, const QString &password);

// The refusal texts of the login, by outcome (empty for Accepted).
QString RefusalText(Outcome outcome);

enum class OldPassword { Correct, Wrong, LookupFailed };
OldPassword CheckOldPassword(platform::Database &db, const QString &user, const QString &oldPassword);
// Stores the new password (as a hash) of the account, which must still hold
// the old one: an account deleted, or its password changed by another copy,
// since the old one was checked throws platform::RecordChangedError and
// stores nothing. Throws DbError on failure.
void StorePassword(platform::Database &db, const QString &user, const QString &oldPassword,
                   const QString &newPassword);

// Login names remembered on this computer (settings): the last one and all.
QString LastUser();
QStringList RememberedUsers(); // "admin" alone when nobody logged in here yet
void RememberLogin(const QString &typedName, const QStringList &listedNames);

} // namespace LoginService
