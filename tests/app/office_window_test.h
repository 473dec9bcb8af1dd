#pragma once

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
class OfficeWindowTest : public testing_support::LostServerTest,
                         public ::testing::WithParamInterface<registered_windows::WindowToOpen> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window under test as the program opens it.
    QWidget *openAsTheProgramDoes();
    // The window's name in the tests' output: its class, and its kind of records.
    QString caption() const;

    std::vector<std::unique_ptr<TfrmShellMain>> shells;
};
