#include "support/test_environment.h"

#include "platform/clock.h"
#include "platform/program_folder.h"
#include "platform/registry.h"

#include <QDir>
#include <QFile>
#include <map>

namespace testing_support {

using platform::SchemaVariant;

namespace {
QString sqlDir()
{
    const QByteArray fromEnv = qgetenv("CALVENTO_DB_SQL_DIR");
    return fromEnv.isEmpty() ? QStringLiteral(CALVENTO_DB_SQL_DIR) : QString::fromLocal8Bit(fromEnv);
}

QTemporaryDir &templateDir()
{
    static QTemporaryDir dir;
    return dir;
}
} // namespace

void TestEnvironment::copyFreshDatabase(const QString &target, SchemaVariant variant)
{
    static std::map<SchemaVariant, QString> made;
    auto it = made.find(variant);
    if (it == made.end()) {
        const QString path = QDir(templateDir().path())
                                 .filePath(variant == SchemaVariant::Current ? QStringLiteral("current.mdb")
                                                                             : QStringLiteral("v80.mdb"));
        platform::buildDatabase(sqlDir(), path, variant);
        it = made.emplace(variant, path).first;
    }
    QFile::remove(target);
    QFile::copy(it->second, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

TestEnvironment::TestEnvironment(SchemaVariant variant)
{
    copyFreshDatabase(databasePath(), variant);
    platform::ProgramFolder::setPath(m_dir.path());
    platform::Registry::useFile(filePath(QStringLiteral("registry.ini")));
    platform::Clock::setFixed(QDateTime(QDate(2026, 1, 15), QTime(9, 30, 0)));
}

TestEnvironment::~TestEnvironment()
{
    platform::ProgramFolder::useApplicationFolder();
    platform::Registry::useDefaultLocation();
    platform::Clock::useSystemTime();
}

QString TestEnvironment::databasePath() const { return filePath(QStringLiteral("HRMS.mdb")); }

QString TestEnvironment::filePath(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

} // namespace testing_support
