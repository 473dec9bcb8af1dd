#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace platform {

// One keyword of a server connection and its value, as libpq names them.
using ServerSetting = std::pair<QByteArray, QByteArray>;

// A connection text in libpq's address form ("postgresql://..." or
// "postgres://...") rather than its "key=value" form.
bool isServerAddress(const QString &connection);

// The settings a connection text gives, read by libpq itself, so that every
// form it accepts is read as it would read it: "key=value ..." (";" may
// separate the pairs as well) or a "postgresql://" address. The program's own
// settings are added where the text gives none: a ten-second wait for the
// server and the name "calvento" in the server's list of connections.
// Throws DbError (libpq's text as detail) when the text cannot be read or
// the client library cannot be loaded.
std::vector<ServerSetting> serverConnectionSettings(const QString &connection);

// The settings above in the "key='value'" form the server's Qt driver hands
// on to libpq.
QString serverConnectOptions(const QString &connection);

// Whether libpq reads a password from the text (a password= keyword, or one
// in an address, spelled however the address allows). False when the text
// cannot be read.
bool serverConnectionHoldsPassword(const QString &connection);

} // namespace platform
