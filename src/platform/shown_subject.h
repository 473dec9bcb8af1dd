#pragma once

// Without <concepts>: windows hold this class in headers that moc reads, and
// moc cannot parse that header.
#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// What a window shows rows of: a department, a status, a year, a period, a
// record. A window titles, names, counts, prints, exports and deletes after
// it, never after a selector or a typed box: those can stand on a choice
// whose read failed or was never made. A new choice becomes the subject only
// once the read that shows it succeeded.
//
// A window with writes gives the subject its read (readBy): after a write it
// reads again what it lists (readAgain), the subject shown through that same
// read, never what its selectors or its tree stand on now.
template <typename Subject>
class ShownSubject {
public:
    // The read that fills the window for a subject; it reads by the subject
    // alone. False (or a throw) when it failed.
    using Read = std::function<bool(const Subject &)>;

    ShownSubject() = default;
    explicit ShownSubject(Subject initial) : m_shown(std::move(initial)) {}

    // The window's own read of a subject, for show(next) and readAgain().
    void readBy(Read read) { m_read = std::move(read); }

    const Subject &operator*() const { return m_shown; }
    const Subject *operator->() const { return &m_shown; }
    bool isShown() const { return m_isShown; }

    // Fills the window for `next` through `read(next)`; `next` is then the
    // subject. A read that throws, or tells its failure by returning false,
    // leaves the subject that the window still shows. Returns whether `next`
    // is shown.
    template <typename Read>
        requires std::is_invocable_v<Read, const Subject &>
    bool show(Subject next, Read &&read)
    {
        if constexpr (std::is_same_v<std::invoke_result_t<Read, const Subject &>, bool>) {
            if (!std::invoke(std::forward<Read>(read), std::as_const(next)))
                return false;
        } else {
            std::invoke(std::forward<Read>(read), std::as_const(next));
        }
        m_shown = std::move(next);
        m_isShown = true;
        return true;
    }

    // Fills the window for `next` through the read given to readBy.
    bool show(Subject next) { return show(std::move(next), m_read); }

    // Reads again what the window lists (after a write): the subject shown,
    // through the read given to readBy. False when nothing is shown or the
    // read failed: the window then takes what it wrote out of its lists
    // itself, and the subject stays.
    bool readAgain() { return m_read && readAgain(m_read); }

    // The same through `read(subject)`, for a window whose read again
    // differs from its first read (it keeps the columns it built).
    template <typename Read>
        requires std::is_invocable_v<Read, const Subject &>
    bool readAgain(Read &&read)
    {
        if (!m_isShown)
            return false;
        return show(Subject(m_shown), std::forward<Read>(read));
    }

    // readAgain(), and where it read nothing (nothing shown, or the read
    // failed or threw) `takeOut()`: the window takes what it wrote out of
    // what it shows itself. A throw goes on after it.
    template <typename TakeOut>
    bool readAgainOr(TakeOut &&takeOut)
    {
        bool read = false;
        try {
            read = readAgain();
        } catch (...) {
            std::invoke(takeOut);
            throw;
        }
        if (!read)
            std::invoke(takeOut);
        return read;
    }

    // The window was filled for `subject` by a read that has succeeded.
    void shown(Subject subject)
    {
        m_shown = std::move(subject);
        m_isShown = true;
    }

    // The window shows nothing (its rows were deleted or cleared).
    void clear()
    {
        m_shown = Subject{};
        m_isShown = false;
    }

private:
    Read m_read;
    Subject m_shown{};
    bool m_isShown = false;
};

} // namespace platform
