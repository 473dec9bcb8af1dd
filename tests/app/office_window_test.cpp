/*
 * Prepares one window's test. With no test server configured, it opens a local database file and
 * sets the version, admin group and admin user itself; otherwise it logs in as admin on the server
 * and returns early if that fails. It then seeds the office with choices, copies both report
 * templates beside the program and starts the admin session. Tear-down ends that session before
 * the lost-server base cleans up.
 */
#include "office_window_test.h"

#include "office_seed.h"

#include "support/test_environment.h"

#include <QDir>
#include <QFile>

using namespace testing_support;

void OfficeWindowFixture::SetUp()
{
    if (TestEnvironment::testServer().isEmpty()) {
        openDatabase();
        DbVersion = 8.6;
        CurrentGroup = QStringLiteral("系统管理员");
        CurrentUser = QStringLiteral("admin");
    } else if (!setUpAsAdmin()) {
        return;
    }
    office_seed::seedOfficeWithChoices(dm().ADOConnectionHrms);
    // The report templates beside the program, as the build puts them.
    for (const QString &name : {QStringLiteral("Hrms.frf"), QStringLiteral("Hrms2.frf")})
        ASSERT_TRUE(QFile::copy(QDir(sqlFolder() + QStringLiteral("/../templates")).absoluteFilePath(name),
                                env.filePath(name)));
    registered_windows::startAdminSession();
}

void OfficeWindowFixture::TearDown()
{
    registered_windows::endAdminSession();
    LostServerTest::TearDown();
}

QWidget *OfficeWindowFixture::openAsTheProgramDoes()
{
    return registered_windows::openAsTheProgramDoes(windowUnderTest(), shells);
}

QString OfficeWindowFixture::caption() const { return registered_windows::nameOf(windowUnderTest()); }
