#pragma once

#include "support/data_module_fixture.h"
#include "support/throwaway_server.h"

#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// A test whose program works on a throw-away server, which the test stops
// under an open window (as its clients see a stop, ThrowawayServer::Stops):
// the data module is connected to a fresh database "hrms" there as
// program.ini names it. The server is the suite's: started by its first
// test, shared by its tests (each on its own fresh database; one a test
// stopped is started again for the next) and stopped with the suite, so a
// test pays for a database, not for a server. On a run without a test
// server the test is skipped.
class LostServerTest : public ::testing::Test, public DataModuleTest {
protected:
    LostServerTest();
    void SetUp() override;
    static void TearDownTestSuite();
    // SetUp for a test whose user is the admin: false when the test is
    // skipped (a run without a test server).
    bool setUpAsAdmin();
    // SetUp, then `script` (statements ended by ";") run on the test's
    // database: false when the test is skipped.
    bool setUpWith(const QString &script);

    // The boxes shown from the `first` one on, each of which must name the
    // lost server as its cause with no English anywhere in it: their texts.
    QStringList lostServerBoxesFrom(size_t first) const;

    // The suite's server (null when the test is skipped).
    ThrowawayServer *server = nullptr;
};

} // namespace testing_support
