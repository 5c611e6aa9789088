// The engine's debug log: one printf-style line per call on standard error.
#pragma once

namespace engine {

// Writes one line (a newline is added when the text has none) to stderr.
void log(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace engine
