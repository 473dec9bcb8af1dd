#pragma once

#include "every_window_parts.h"
#include "registered_windows.h"

#include "core/datamodule/dm_hrms.h"
#include "core/shell/frm_shell_main.h"
#include "support/lost_server.h"

#include <memory>
#include <vector>

// A test of one registered window on the small office with choices
// (office_seed), the report templates beside the program, the admin logged
// in: on a server run its database is on a throw-away server the test may
// stop under the window (`server`), on a file run a database file (no
// server).
class OfficeWindowFixture : public testing_support::LostServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window under test as the program opens it.
    QWidget *openAsTheProgramDoes();
    // The window's name in the tests' output: its class, and its kind of records.
    QString caption() const;

    std::vector<std::unique_ptr<TfrmShellMain>> shells;

private:
    virtual const registered_windows::WindowToOpen &windowUnderTest() const = 0;
};

// A test of each registered window.
class OfficeWindowTest : public OfficeWindowFixture,
                         public ::testing::WithParamInterface<registered_windows::WindowToOpen> {
    const registered_windows::WindowToOpen &windowUnderTest() const override { return GetParam(); }
};

// A test of one part of a window (every_window_parts.h).
class OfficeWindowPartTest : public OfficeWindowFixture,
                             public ::testing::WithParamInterface<every_window_parts::Part> {
    const registered_windows::WindowToOpen &windowUnderTest() const override { return GetParam().window; }
};
