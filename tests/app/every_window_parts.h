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
// read, a marked row, a step), a test entry each, so that no entry runs long.
// The entries are listed when the tests are built, before any window has
// opened: so the parts of each window are listed in a file of each check,
// tests/app/every_window_parts/<check>.txt, checked in. A test of each
// window (…PartsOf…) finds the window's parts anew and fails when the file
// lists others, telling the lines it should hold.
//
// When the windows offer other parts (a new read, step or row), the one
// command
//     bash scripts/write_every_window_parts.sh
// finds them on both engines and writes them into the files; the next build
// lists the entries anew.
namespace every_window_parts {

// A part of a window, as the check's file lists it.
struct Part {
    registered_windows::WindowToOpen window;
    QString id;         // its place among the window's parts ("r03"), the end of its test's name
    QStringList fields; // what the check needs to take this part alone
};

std::ostream &operator<<(std::ostream &out, const Part &part);
// "TFrmHuman_r03".
std::string testNameOf(const ::testing::TestParamInfo<Part> &info);

// The parts the check's file lists, window by window in the order of
// registered_windows::everyWindow(); none for a window no longer registered.
std::vector<Part> partsOf(const QString &check);

// Expects the check's file to list for `window` the parts found now (each
// by its fields, in their order; their ids are `prefix` and their place).
// When it does not, tells the lines it should hold and, with the
// environment variable CALVENTO_WRITE_PARTS set, writes them into the file.
void expectListed(const QString &check, const registered_windows::WindowToOpen &window, QChar prefix,
                  const QList<QStringList> &found);

} // namespace every_window_parts
