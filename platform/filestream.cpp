#include "filestream.h"

#include "exceptions.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// Opened without waiting: a FIFO's open() would otherwise block until a writer comes.
TFileStream::TFileStream(const QString& fileName) : FFileName(fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    FHandle = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (FHandle < 0)
        Fail(errno);
    if (::fstat(FHandle, &FStatus) != 0)
        FailOpen(errno);
    if (S_ISDIR(FStatus.st_mode))
        FailOpen(EISDIR);
}

// A constructor that throws runs no destructor, so the file is closed before the error.
void TFileStream::FailOpen(int error) {
    ::close(FHandle);
    FHandle = -1;
    Fail(error);
}

TFileStream::~TFileStream() {
    if (FHandle >= 0)
        ::close(FHandle);
}

QByteArray TFileStream::ReadAll() {
    return ReadWithin(false, 0);
}

QByteArray TFileStream::ReadText(qsizetype beyond) {
    return ReadWithin(true, beyond);
}

QByteArray TFileStream::ReadAllWithin(int64_t limit) {
    return Read(false, std::min(limit, MaxSize), 0);
}

QByteArray TFileStream::ReadTextWithin(int64_t limit, qsizetype beyond) {
    return Read(true, std::min(limit, MaxSize), beyond);
}

qsizetype TFileStream::TextSize(const QByteArray& read) {
    const qsizetype nul = read.indexOf('\0');
    return nul < 0 ? read.size() : nul;
}

// Within the stream's own bound: a file known to be larger fails before anything is read.
QByteArray TFileStream::ReadWithin(bool stopAtNul, qsizetype beyond) {
    if (Size() > MaxSize)
        Fail(EFBIG);
    QByteArray data = Read(stopAtNul, MaxSize, beyond);
    if ((stopAtNul ? TextSize(data) : data.size()) > MaxSize)
        Fail(EFBIG);
    return data;
}

// The text, or every byte, no more than limit + 1 of them: the one beyond tells a larger file,
// and ends the reading. After a text's NUL, up to `beyond` bytes from the NUL on.
QByteArray TFileStream::Read(bool stopAtNul, int64_t limit, qsizetype beyond) {
    QByteArray data;
    if (IsRegular() && FStatus.st_size > 0)
        data.reserve(static_cast<qsizetype>(std::min(int64_t(FStatus.st_size), limit + 1)));
    qsizetype textSize = -1; // once a NUL has ended the text
    char buffer[65536];
    while (textSize < 0 || data.size() - textSize < beyond) {
        const ssize_t n = ::read(FHandle, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break; // nothing more without waiting
            Fail(errno);
        }
        const char* rest = buffer;
        if (textSize < 0) {
            const char* nul =
                stopAtNul ? static_cast<const char*>(memchr(buffer, '\0', n)) : nullptr;
            const qsizetype kept = nul ? nul - buffer : n;
            if (data.size() + kept > limit) {
                data.append(buffer, qsizetype(limit + 1 - data.size()));
                break;
            }
            data.append(buffer, kept);
            if (!nul)
                continue;
            textSize = data.size();
            rest = nul;
        }
        const qsizetype left = beyond - (data.size() - textSize);
        data.append(rest, std::min<qsizetype>(left, buffer + n - rest));
    }
    return data;
}

namespace {

// The current directory's path. Once the directory is deleted the system no longer gives its
// name, but the process still stands in it and the kernel still shows where it was; failing
// that too, empty.
QString CurrentDirectory() {
    const QString current = QDir::currentPath();
    if (!current.isEmpty())
        return current;
    char link[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/cwd", link, sizeof link);
    if (n <= 0 || n == ssize_t(sizeof link) || link[0] != '/')
        return {};
    QString path = QFile::decodeName(QByteArray(link, n));
    const QLatin1String deleted(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return path;
}

} // namespace

// A relative name is the path tried from the current directory; when even the directory's
// former place is unknown, the name alone is all there is to show.
QString TFileStream::ExpandFileName(const QString& fileName) {
    if (fileName.isEmpty() || QDir::isAbsolutePath(fileName))
        return QDir::cleanPath(fileName);
    const QString current = CurrentDirectory();
    if (current.isEmpty())
        return QDir::cleanPath(fileName);
    return QDir::cleanPath(current + QLatin1Char('/') + fileName);
}

void TFileStream::Fail(int error) const {
    throw EFOpenError(ExpandFileName(FFileName), QString::fromLocal8Bit(std::strerror(error)));
}
