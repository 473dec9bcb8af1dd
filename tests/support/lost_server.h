#pragma once

#include "support/data_module_fixture.h"
#include "support/throwaway_server.h"

#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// A test whose program works on a throw-away server of its own, which the
// test stops under an open window: the data module is connected to a fresh
// database there as program.ini names it. On a run without a test server
// the test is skipped.
class LostServerTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override;
    // SetUp for a test whose user is the admin: false when the test is
    // skipped (a run without a test server).
    bool setUpAsAdmin();

    // The boxes shown from the `first` one on, each of which must name the
    // lost server as its cause with no English anywhere in it: their texts.
    QStringList lostServerBoxesFrom(size_t first) const;

    std::unique_ptr<ThrowawayServer> server;
};

} // namespace testing_support
