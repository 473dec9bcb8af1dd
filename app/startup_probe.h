#pragma once

class QApplication;

// For the start-up benchmark (bench/startup_bench.cpp). With the environment
// variable CALVENTO_STARTUP_PROBE set, the program writes the steady clock
// (nanoseconds, the clock the benchmark reads too) to standard output at the
// first paint of the login dialog ("login-shown N"). With the value "login" it
// then logs in as "admin" with an empty password ("login-pressed N") and
// writes "main-ready N" once the main window has done its login work; with
// any other value it cancels the login. Either way the program then ends.
// Without the variable nothing is installed.
void installStartupProbe(QApplication &app);
