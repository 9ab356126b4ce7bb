// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The test process's resident size, for the tests that bound memory.
#include <unistd.h>

#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define MD_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MD_TEST_ADDRESS_SANITIZER 1
#endif
#endif

namespace md::test {

// AddressSanitizer keeps freed memory in quarantine: under it the resident
// size says nothing about what a program holds.
#if defined(MD_TEST_ADDRESS_SANITIZER)
inline constexpr bool kResidentSizeIsMeaningful = false;
#else
inline constexpr bool kResidentSizeIsMeaningful = true;
#endif

// Resident set size of this process in MiB, read from /proc/self/statm.
inline double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

}  // namespace md::test
