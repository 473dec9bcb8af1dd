#pragma once

#include <QString>

namespace testing_support {

// Makes a file or folder read-only for as long as it lives. Taking the write
// permission away is enough for an ordinary user; the superuser ignores it,
// so for the superuser the path is also marked immutable. `applied()` is
// false when neither could be done (a test then skips).
class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString &path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;

    bool applied() const { return m_applied; }

private:
    QString m_path;
    bool m_changed = false;
    bool m_immutable = false;
    bool m_applied = false;
    unsigned m_mode = 0;
};

} // namespace testing_support
