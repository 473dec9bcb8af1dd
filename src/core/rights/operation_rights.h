#pragma once

#include "platform/db/database.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QString>
#include <optional>

// A group's flags on one resource (the windows of "0101", "0103", "0104",
// "0105" and "0201" check iNew, iEdit and iDelete before those actions).
// An empty flag reads as 0; a group without a row has every flag 0.
struct OperationRights {
    bool found = false; // the group has a row for the resource
    int iNew = 0;
    int iEdit = 0;
    int iDelete = 0;
    int iExport = 0;
    int iPrint = 0;
    int iReserve1 = 0;
    int iReserve2 = 0;
    bool operator==(const OperationRights &) const = default;
};

// Throws DbError when the rights cannot be read. With `asRead`, that
// receives the row as read, every column (empty when there is none), for a
// save of its flags.
OperationRights ReadOperationRights(platform::Database &db, const QString &resource, const QString &group,
                                    platform::RowVersion *asRead = nullptr);

// The logged-in group's rights on the resource, for a module window that is
// opening; a database failure gives the notice RightsAccessError().
platform::Outcome<OperationRights> ReadCurrentGroupRights(const QString &resource);

// The message of a failed rights read or write: "访问数据库出错".
platform::Notice RightsAccessError();
