#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

// Lines of 8-bit text. A line ends at CR LF, a lone LF or a lone CR; a line end at the very end
// adds no empty line, and a NUL byte ends the text.
//
// The lines are kept as the text itself and where each begins, four bytes a line: a text of
// nothing but line ends costs five times its size, not a string per line.
class TStringList {
public:
    void LoadFromFile(const QString& fileName);
    // At most 4 GiB of text; more raises the platform's "Integer overflow".
    void SetText(const QByteArray& text);

    int Count() const { return static_cast<int>(FStarts.size()); }
    // The line without its line end; valid until the list is set again.
    QByteArrayView Strings(int index) const;

private:
    QByteArray FText;              // up to the first NUL
    std::vector<uint32_t> FStarts; // where each line begins in FText
};
