#pragma once

namespace platform {
class Database;
}

// The data the tests that go through every window give the program.
namespace office_seed {

// A small office, so that the windows have rows to show and to act on: three
// departments with one employee each, a salary account set of three items
// and one month of pay.
void seedSmallOffice(platform::Database &db);

// The small office grown so that each choice a window offers lists rows of
// its own: departments with sub-departments whose employees are on the job,
// have left, are on probation or have no status; two months of pay in two
// years; piece-rate and time-wage rows in two periods; rewards and
// punishments, evaluations, training, certificates, article issue, social
// insurance, transfers and payouts in different departments and months;
// contracts signed, birthdays and contract ends on and near the fixed
// today; the user's common tasks.
void seedOfficeWithChoices(platform::Database &db);

// The office with choices, and beside it what every delete a window offers
// can take: a department without employees below one that has them, one with
// a department below it, department changes, an item no formula uses, a
// training item nobody attended, work experience and family, export
// templates, salary grades, a tax table, a column layout, messages, saved
// queries, and a second user group with an account; the
// account set named as no question could name it by chance.
void seedOfficeToDelete(platform::Database &db);

} // namespace office_seed
