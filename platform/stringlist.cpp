#include "stringlist.h"

#include "exceptions.h"
#include "filestream.h"

#include <cstring>
#include <limits>

void TStringList::LoadFromFile(const QString& fileName) {
    TFileStream stream(fileName);
    SetText(stream.ReadText());
}

void TStringList::SetText(const QByteArray& text) {
    FStarts.clear();
    const char* nul = static_cast<const char*>(memchr(text.constData(), '\0', text.size()));
    FText = nul ? text.left(nul - text.constData()) : text;
    if (FText.size() > std::numeric_limits<uint32_t>::max())
        throw EIntOverflow();
    const char* const begin = FText.constData();
    const char* const end = begin + FText.size();
    // Counted first, so that the starts take exactly their room and never twice it.
    size_t lines = 1;
    for (const char* p = begin; p < end; ++p)
        lines += *p == '\n' || (*p == '\r' && (p + 1 == end || p[1] != '\n'));
    FStarts.reserve(lines);
    const char* p = begin;
    while (p < end) {
        FStarts.push_back(static_cast<uint32_t>(p - begin));
        while (p < end && *p != '\n' && *p != '\r')
            ++p;
        if (p < end)
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
    }
}

// A line runs to the next one's start, or to the end of the text, less its line end: the only
// CR and LF it holds.
QByteArrayView TStringList::Strings(int index) const {
    const size_t i = static_cast<size_t>(index);
    const qsizetype start = FStarts[i];
    qsizetype end = i + 1 < FStarts.size() ? qsizetype(FStarts[i + 1]) : FText.size();
    while (end > start && (FText[end - 1] == '\n' || FText[end - 1] == '\r'))
        --end;
    return QByteArrayView(FText.constData() + start, end - start);
}
