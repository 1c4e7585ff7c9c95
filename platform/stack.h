#pragma once

// How much stack the program has to nest work in: the system's own figures, behind one call.

#include <cstddef>

// The size in bytes of the calling thread's stack: for the main thread, what its limit
// (RLIMIT_STACK, `ulimit -s`) lets it grow to, as far as the next mapping allows. A system
// that tells nothing gives 1 MiB, the smallest default of the desktops the program runs on.
std::size_t ThreadStackSize();

// Whether the build's frames carry AddressSanitizer's red zones, which make each larger.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool AddressSanitized = true;
#else
inline constexpr bool AddressSanitized = false;
#endif
#else
inline constexpr bool AddressSanitized = false;
#endif
