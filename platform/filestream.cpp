#include "filestream.h"

#include "exceptions.h"

#include <QDir>
#include <QFile>

#include <cerrno>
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
    if (IsRegular() && FStatus.st_size > MaxSize)
        FailOpen(EFBIG);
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
    return Read(false);
}

QByteArray TFileStream::ReadText() {
    return Read(true);
}

QByteArray TFileStream::Read(bool stopAtNul) {
    QByteArray data;
    if (IsRegular() && FStatus.st_size > 0)
        data.reserve(static_cast<qsizetype>(FStatus.st_size));
    char buffer[65536];
    for (;;) {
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
        const char* nul = stopAtNul ? static_cast<const char*>(memchr(buffer, '\0', n)) : nullptr;
        const qsizetype kept = nul ? nul - buffer : n;
        if (data.size() + kept > MaxSize)
            Fail(EFBIG);
        data.append(buffer, kept);
        if (nul)
            break;
    }
    return data;
}

QString TFileStream::ExpandFileName(const QString& fileName) {
    if (fileName.isEmpty())
        return fileName;
    return QDir::cleanPath(QDir::current().absoluteFilePath(fileName));
}

void TFileStream::Fail(int error) const {
    throw EFOpenError(ExpandFileName(FFileName), QString::fromLocal8Bit(std::strerror(error)));
}
