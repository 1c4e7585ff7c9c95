#include "stack.h"

#if defined(__unix__)
#include <pthread.h>
#include <sys/resource.h>
#endif

namespace {

constexpr std::size_t Unknown = std::size_t(1) << 20;

} // namespace

std::size_t ThreadStackSize() {
#if defined(__unix__)
    // glibc measures the main thread's stack from its limit and the mappings around it, and
    // another thread's from its attributes.
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        void* low = nullptr;
        std::size_t size = 0;
        const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0;
        pthread_attr_destroy(&attributes);
        if (known && size > 0)
            return size;
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return std::size_t(limit.rlim_cur);
#endif
    return Unknown;
}
