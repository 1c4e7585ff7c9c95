#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// A file opened read-only by its name, relative to the current directory. Failing to open it
// (a directory counts as such a failure) raises the platform's file-open error.
class TFileStream {
public:
    explicit TFileStream(const QString& fileName);
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    ~TFileStream();

    const struct stat& Status() const { return FStatus; }
    QByteArray ReadAll();

    // The name as the file-open error shows it: the full path.
    static QString ExpandFileName(const QString& fileName);

private:
    [[noreturn]] void Fail(int error) const;

    QString FFileName;
    int FHandle = -1;
    struct stat FStatus {};
};
