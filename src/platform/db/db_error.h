#pragma once

#include <QString>
#include <stdexcept>

namespace platform {

// A database failure carrying the engine's own text, so that the top-level
// handler (or a window's rule) can show it.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &engineText, const QString &statement = {})
        : std::runtime_error(engineText.toStdString()), m_text(engineText), m_statement(statement) {}

    QString engineText() const { return m_text; }
    QString statement() const { return m_statement; }

private:
    QString m_text;
    QString m_statement;
};

} // namespace platform
