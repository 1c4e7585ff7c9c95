/*
 * Adds, subtracts and multiplies 32-bit integers through compiler builtins that report whether the
 * exact result fits; when it does not, the caller gets EIntOverflow and no value.
 */
#pragma once

#include "exceptions.h"

#include <cstdint>

// Integer arithmetic that raises "Integer overflow" instead of wrapping.
inline int32_t CheckedAdd(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

inline int32_t CheckedSub(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_sub_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}

inline int32_t CheckedMul(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw EIntOverflow();
    return r;
}
