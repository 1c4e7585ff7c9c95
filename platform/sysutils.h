#pragma once

#include <QString>

#include <cstdint>

// Reads a decimal integer with an optional sign; anything else raises the conversion error.
int32_t StrToInt(const QString& text);
