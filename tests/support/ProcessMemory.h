// Memory of the test process: resident (from /proc/self) and taken from the allocator.
#pragma once

#include <malloc.h>

#include <cstddef>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define FELDOR_PROCESS_MEMORY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FELDOR_PROCESS_MEMORY_ASAN 1
#endif
#endif
#ifdef FELDOR_PROCESS_MEMORY_ASAN
// The sanitizer runtime's count of the bytes its allocator has handed out and not taken back.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testsupport {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), -1 when missing.
inline long StatusKb(const char* field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    return -1;
}

// Sets the high-water mark of the resident set back to what is resident now.
inline bool ResetPeak() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
    f.flush();
    return static_cast<bool>(f);
}

// Bytes handed out by the allocator and not yet given back.
inline std::size_t HeapInUse() {
#ifdef FELDOR_PROCESS_MEMORY_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

}  // namespace testsupport
