#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// A failure that carries its own message for the user (Chinese, naming what
// failed) and, apart from it, the technical text behind it (a loader's or a
// library's own words), which the error box shows only on request. Nobody
// catching it, the error guard shows it so under the caption "错误".
class ToldError : public std::runtime_error {
public:
    ToldError(const QString &message, const QString &detail = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_detail(detail)
    {
    }
    QString message() const { return m_message; }
    QString detail() const { return m_detail; }

private:
    QString m_message;
    QString m_detail;
};

} // namespace platform
