#include "filestream.h"

#include "exceptions.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TFileStream::TFileStream(const QString& fileName) : FFileName(fileName) {
    const QByteArray path = QFile::encodeName(fileName);
    FHandle = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (FHandle < 0)
        Fail(errno);
    if (::fstat(FHandle, &FStatus) != 0)
        Fail(errno);
    if (S_ISDIR(FStatus.st_mode))
        Fail(EISDIR);
}

TFileStream::~TFileStream() {
    if (FHandle >= 0)
        ::close(FHandle);
}

QByteArray TFileStream::ReadAll() {
    QByteArray data;
    if (S_ISREG(FStatus.st_mode) && FStatus.st_size > 0)
        data.reserve(static_cast<qsizetype>(FStatus.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(FHandle, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        data.append(buffer, n);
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
