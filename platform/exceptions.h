#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The errors the platform raises, each with its own fixed message text.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A file that cannot be opened: its full path and the system's reason.
class EFOpenError : public Exception {
public:
    EFOpenError(const QString& fileName, const QString& reason);
};

// A text that is not a valid integer.
class EConvertError : public Exception {
public:
    explicit EConvertError(const QString& text);
};

// Content the image reader does not recognise.
class EInvalidGraphic : public Exception {
public:
    EInvalidGraphic();
};

// Integer arithmetic that would not fit its type.
class EIntOverflow : public Exception {
public:
    EIntOverflow();
};
