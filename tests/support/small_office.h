#pragma once

namespace platform {
class Database;
}

namespace testing_support {

// A small office in a fresh database, so that windows have rows to show and
// to act on: three departments, three employees with an account set, and
// the salary month 2026-01 of the three.
void seedSmallOffice(platform::Database &db);

// Beside it, records of every kind, two or three each, every name a text of
// its own (found in no caption or message): department changes, transfers,
// rewards and punishments, evaluations, training items and records, work
// experience and family, insured persons with their dues, certificates,
// article issue, products, work procedures, piece-rate and time wages with
// their work types, payouts, export templates, salary grades, tax tables,
// messages, saved queries, common tasks, a second user group and user.
void seedOfficeRecords(platform::Database &db);

} // namespace testing_support
