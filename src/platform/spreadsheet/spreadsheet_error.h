#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// A workbook could not be read or written. The message is meant for the user
// and names the file; a window may show it as it stands or put its own words first.
class SpreadsheetError : public std::runtime_error {
public:
    SpreadsheetError(const QString &message, const QString &fileName)
        : std::runtime_error(message.toStdString()), m_message(message), m_fileName(fileName) {}

    QString message() const { return m_message; }
    QString fileName() const { return m_fileName; }

private:
    QString m_message;
    QString m_fileName;
};

} // namespace platform
