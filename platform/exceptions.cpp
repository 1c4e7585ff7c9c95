#include "exceptions.h"

// Converted from the member, since message has already been moved from; what() points into FUtf8,
// so it must live as long as the exception.
Exception::Exception(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}

// One arg call fills both places, so a %2 inside the file name is left alone.
EFOpenError::EFOpenError(const QString& fileName, const QString& reason)
    : Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason)) {}

EConvertError::EConvertError(const QString& text)
    : Exception(QStringLiteral("'%1' is not a valid integer value").arg(text)) {}

EInvalidGraphic::EInvalidGraphic() : Exception(QStringLiteral("Image format not recognized")) {}

EIntOverflow::EIntOverflow() : Exception(QStringLiteral("Integer overflow")) {}
