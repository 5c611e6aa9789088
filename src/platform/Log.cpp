/*
 * Formats a printf-style message into one string and writes it under a lock, so that lines from
 * different threads do not mix.
 */
#include "platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

void log(const char* fmt, ...) {
    if (!fmt) return;
    va_list args;
    va_start(args, fmt);
    va_list copy;
    // The measuring pass uses up the list it is given, so it gets a copy and args stays fresh for
    // the real one.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, args);
        line.resize(static_cast<size_t>(n));
    }
    va_end(args);
    if (line.empty() || line.back() != '\n') line.push_back('\n');
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace engine
