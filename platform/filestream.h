#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <sys/stat.h>

// A file opened read-only by its name, relative to the current directory. Failing to open it
// (a directory counts as such a failure) raises the platform's file-open error.
//
// Reading never waits: a FIFO or a terminal gives what it holds at that moment, so a FIFO
// without a writer reads as empty. No read yields more than MaxSize bytes: a larger file fails
// with the system's reason for that, "File too large", before anything is read when its size
// is known, or once the limit is passed when it is not (a device, a FIFO). A reader with a
// bound of its own reads with a limit and tells a file beyond it in its own words.
class TFileStream {
public:
    static constexpr int64_t MaxSize = int64_t(64) * 1024 * 1024;

    explicit TFileStream(const QString& fileName);
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;
    ~TFileStream();

    const struct stat& Status() const { return FStatus; }
    bool IsRegular() const { return S_ISREG(FStatus.st_mode); }
    // The size of a regular file, or -1 for one whose size is not known before reading.
    int64_t Size() const { return IsRegular() ? int64_t(FStatus.st_size) : -1; }

    // Every byte of the file.
    QByteArray ReadAll();
    // The file as text: everything before its first NUL byte; nothing after it is read. With
    // `beyond`, at most that many bytes from the NUL on follow the text, for a caller that looks
    // at what the text leaves out (the level checker, for the encoding of a file); they count
    // for no size limit, and nothing further is read.
    QByteArray ReadText(qsizetype beyond = 0);
    // The same, for a reader with a bound of its own (limit, at most MaxSize): no more than
    // limit + 1 bytes of the file, or of the text, are read, so that a file or a text
    // (TextSize) longer than limit says that the file holds more.
    QByteArray ReadAllWithin(int64_t limit);
    QByteArray ReadTextWithin(int64_t limit, qsizetype beyond = 0);
    // The text's length in what ReadText gave: up to its NUL, when one follows.
    static qsizetype TextSize(const QByteArray& read);

    // The name as the file-open error shows it: the full path.
    static QString ExpandFileName(const QString& fileName);

private:
    QByteArray ReadWithin(bool stopAtNul, qsizetype beyond);
    QByteArray Read(bool stopAtNul, int64_t limit, qsizetype beyond);
    [[noreturn]] void Fail(int error) const;
    [[noreturn]] void FailOpen(int error);

    QString FFileName;
    int FHandle = -1;
    struct stat FStatus {};
};
