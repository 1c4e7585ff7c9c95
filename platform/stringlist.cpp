#include "stringlist.h"

#include "filestream.h"

#include <cstring>

void TStringList::LoadFromFile(const QString& fileName) {
    TFileStream stream(fileName);
    SetText(stream.ReadText());
}

void TStringList::SetText(const QByteArray& text) {
    FLines.clear();
    const char* p = text.constData();
    const char* end = p + text.size();
    const char* nul = static_cast<const char*>(memchr(p, '\0', text.size()));
    if (nul)
        end = nul;
    while (p < end) {
        const char* start = p;
        while (p < end && *p != '\n' && *p != '\r')
            ++p;
        FLines.emplace_back(start, p - start);
        if (p < end)
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
    }
}
