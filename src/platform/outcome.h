#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <variant>

namespace platform {

// How a window tells a refusal or a failure that a service reported.
enum class NoticeKind {
    Plain,        // a message box without an icon
    Warning,      // a message box with the warning icon
    Error,        // a message box with the error icon
    DatabaseError // the database error box
};

// What the user is told, exactly as the window's rules give it.
struct Notice {
    QString caption;
    QString text;
    NoticeKind kind = NoticeKind::Plain;
    bool beep = true;
    bool operator==(const Notice &) const = default;
};

// The result of an operation that may end in an ordinary refusal or failure
// (a duplicate name, a limit reached, a failed write already undone): either
// the value, or the notice the window shows. Services return it instead of
// showing anything themselves.
template <typename T = std::monostate>
class Outcome {
public:
    Outcome(T value) : m_value(std::move(value)) {}
    Outcome(Notice notice) : m_notice(std::move(notice)) {}
    static Outcome done() requires std::is_same_v<T, std::monostate> { return Outcome(std::monostate{}); }

    explicit operator bool() const { return !m_notice; }
    const T &value() const { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    const Notice &notice() const { return *m_notice; }

private:
    std::optional<T> m_value;
    std::optional<Notice> m_notice;
};

using Done = Outcome<>;

} // namespace platform
