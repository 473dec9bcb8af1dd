#pragma once

class QSqlDatabase;

namespace platform {

// Registers on the SQLite handle the functions of the old engine that SQL
// text built at run time (formulas, saved conditions) may still call:
// Len, Mid, Nz, Val, Int, Fix, Sgn, Sqr, UCase, LCase, InStr, Str, CStr,
// CInt, CLng, CDbl. IIf is built into SQLite.
void registerJetFunctions(QSqlDatabase &db);

} // namespace platform
