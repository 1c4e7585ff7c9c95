#include "refusals.h"

#include "filestream.h"

static_assert(MaxGameFileSize <= TFileStream::MaxSize);

EFileTooLarge::EFileTooLarge(const QString& Path, int64_t Limit)
    : Exception(QStringLiteral("Arquivo grande demais: \"%1\" tem mais de %2 bytes")
                    .arg(Path)
                    .arg(Limit)) {}

namespace {

QString MeasureName(EBoardTooLarge::TMeasure Measure) {
    switch (Measure) {
    case EBoardTooLarge::TMeasure::CellsAcross:
        return QStringLiteral("casas na horizontal");
    case EBoardTooLarge::TMeasure::CellsDown:
        return QStringLiteral("casas na vertical");
    case EBoardTooLarge::TMeasure::Pieces:
        break;
    }
    return QStringLiteral("peças");
}

} // namespace

EBoardTooLarge::EBoardTooLarge(TMeasure Measure, int64_t Count, int64_t Limit)
    : Exception(QStringLiteral("Tabuleiro grande demais: %1 %2, cabem no máximo %3")
                    .arg(Count)
                    .arg(MeasureName(Measure))
                    .arg(Limit)) {}

QByteArray ReadLevelText(const QString& FileName, qsizetype Beyond) {
    TFileStream stream(FileName);
    const auto tooLarge = [&] {
        return EFileTooLarge(TFileStream::ExpandFileName(FileName), MaxGameFileSize);
    };
    if (stream.Size() > MaxGameFileSize)
        throw tooLarge();
    QByteArray text = stream.ReadTextWithin(MaxGameFileSize, Beyond);
    if (TFileStream::TextSize(text) > MaxGameFileSize)
        throw tooLarge();
    return text;
}
