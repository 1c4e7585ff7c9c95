#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <sys/stat.h>

// A file opened read-only by its name, relative to the current directory. Failing to open it
// (a directory counts as such a failure) raises the platform's file-open error.
//
// Reading never waits: a FIFO or a terminal gives what it holds at that moment, so a FIFO
// without a writer reads as empty. No file yields more than MaxSize bytes: a larger one fails
// with the system's reason for that, "File too large", before anything is read when its size
// is known, or once the limit is passed when it is not (a device, a FIFO).
class TFileStream {
public:
    static constexpr int64_t MaxSize = int64_t(64) * 1024 * 1024;

    explicit TFileStream(const QString& fileName);
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    ~TFileStream();

    const struct stat& Status() const { return FStatus; }
    bool IsRegular() const { return S_ISREG(FStatus.st_mode); }

    // Every byte of the file.
    QByteArray ReadAll();
    // The file as text: everything before its first NUL byte; nothing after it is read. With
    // `beyond`, at most that many bytes from the NUL on follow the text, for a caller that looks
    // at what the text leaves out (the level checker, for the encoding of a file); they count
    // for no size limit, and nothing further is read.
    QByteArray ReadText(qsizetype beyond = 0);

    // The name as the file-open error shows it: the full path.
    static QString ExpandFileName(const QString& fileName);

private:
    QByteArray Read(bool stopAtNul, qsizetype beyond);
    [[noreturn]] void Fail(int error) const;
    [[noreturn]] void FailOpen(int error);

    QString FFileName;
    int FHandle = -1;
    struct stat FStatus {};
};
