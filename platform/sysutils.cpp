/*
 * Parses with Qt, then refuses surrounding blanks, which toInt alone would accept.
 */
#include "sysutils.h"

#include "exceptions.h"

int32_t StrToInt(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || text.trimmed() != text)
        throw EConvertError(text);
    return value;
}
