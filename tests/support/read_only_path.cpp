#include "support/read_only_path.h"

#include <QFile>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

namespace {
bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}
} // namespace

ReadOnlyPath::ReadOnlyPath(const QString &path) : m_path(path)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &info) != 0)
        return;
    if (::chmod(native.constData(), (info.st_mode & 07777) & ~0222u) != 0)
        return;
    m_mode = info.st_mode & 07777;
    m_changed = true;
    if (::geteuid() != 0) {
        m_applied = true;
        return;
    }
    m_immutable = setImmutable(path, true);
    m_applied = m_immutable;
}

ReadOnlyPath::~ReadOnlyPath()
{
    if (m_immutable)
        setImmutable(m_path, false);
    if (m_changed)
        ::chmod(QFile::encodeName(m_path).constData(), m_mode);
}

} // namespace testing_support
