#pragma once

#include "platform/db/database.h"

// The start on a database server. Nothing upgrades a server's schema: its
// database is filled by calvento-mkdb at the current version (8.6).

// Whether the connected server database holds the program's tables at 8.6.
bool ServerHoldsCurrentSchema(platform::Database &db);

// The refusal of a server database that is empty or older, naming the
// server as host:port and the database.
QString ServerNotFilledText(const platform::Database &db);

// What to tell under "初始化连接数据库错误！" when the start on the server
// failed with `error`: why the server cannot be connected to (see
// platform::serverConnectCause), or what the database lacks. Empty when
// nothing more is known.
QString ServerStartFailureCause(const platform::DbError &error, const platform::DatabaseLocation &location);
