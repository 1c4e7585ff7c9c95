#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Lines of 8-bit text. A line ends at CR LF, a lone LF or a lone CR; a line end at the very end
// adds no empty line, and a NUL byte ends the text.
class TStringList {
public:
    void LoadFromFile(const QString& fileName);
    void SetText(const QByteArray& text);

    int Count() const { return static_cast<int>(FLines.size()); }
    const QByteArray& Strings(int index) const { return FLines[static_cast<size_t>(index)]; }

private:
    std::vector<QByteArray> FLines;
};
