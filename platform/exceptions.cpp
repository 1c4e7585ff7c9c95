/*
 * Formats the message texts of the platform's exceptions and hands them to Exception, which keeps
 * each as QString and as UTF-8.
 */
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

namespace {

QString MeasureName(EBoardTooLarge::TMeasure measure) {
    switch (measure) {
    case EBoardTooLarge::TMeasure::CellsAcross:
        return QStringLiteral("cells across");
    case EBoardTooLarge::TMeasure::CellsDown:
        return QStringLiteral("cells down");
    case EBoardTooLarge::TMeasure::Pieces:
        break;
    }
    return QStringLiteral("pieces");
}

} // namespace

EBoardTooLarge::EBoardTooLarge(TMeasure measure, int64_t count, int64_t limit)
    : Exception(QStringLiteral("Board too large: %1 %2, at most %3 fit")
                    .arg(count)
                    .arg(MeasureName(measure))
                    .arg(limit)) {}
