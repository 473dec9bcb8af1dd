#pragma once

#include "registered_windows.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// The checks that go through every window take each window part by part (a
// read, a marked row, a step), a test each, found anew on every run:
//
//  1. A test of each window (…PartsOfEachWindow, a few entries sharing the windows)
//     opens it, finds its parts for the check and records them in the run's
//     folder of parts (<build>/every-window-parts/<engine>/<check>/<window>.txt).
//  2. The parts' tests exist only in a process started with the variable
//     CALVENTO_EVERY_WINDOW_PARTS set: they are read from those files then.
//     CTest starts the check a fixed number of times (tests/app/CMakeLists.txt),
//     each process taking its share of the parts through GoogleTest's own
//     sharding, after every window's parts were recorded. Each part is a
//     test of its own with a fresh database, named after its window and its
//     place, so a failure names its part.
namespace every_window_parts {

// A part of a window, as found.
struct Part {
    registered_windows::WindowToOpen window;
    QString id;         // its place among the window's parts ("r03"), the end of its test's name
    QStringList fields; // what the check needs to take this part alone
};

std::ostream &operator<<(std::ostream &out, const Part &part);
// "TFrmHuman_r03".
std::string testNameOf(const ::testing::TestParamInfo<Part> &info);

// The parts recorded for the check on this run's engine, window by window in
// the order of registered_windows::everyWindow(); none in a process started
// without CALVENTO_EVERY_WINDOW_PARTS (as when the tests are listed at build
// time) and none for a window whose parts were not recorded.
std::vector<Part> partsOf(const QString &check);

// Records the parts found now in `window` for the check (each by its fields,
// in their order; their ids are `prefix` and their place), in place of those
// an earlier run recorded.
void record(const QString &check, const registered_windows::WindowToOpen &window, QChar prefix,
            const QList<QStringList> &found);

} // namespace every_window_parts
