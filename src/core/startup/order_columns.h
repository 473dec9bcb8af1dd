#pragma once

namespace platform {
class Database;
}

// Database files made before the key columns that keep the written order of
// per-user options (stIni.iIniID), employee training rows
// (sthrEmplyTrain.iEmplyTrainID) and common tasks (stshTask.iTaskNo) lack
// them. Adds each missing one, numbering the existing rows in the order they
// were written, all in one transaction. Throws DbError when that fails, and
// then nothing has changed.
void AddMissingOrderColumns(platform::Database &db);
