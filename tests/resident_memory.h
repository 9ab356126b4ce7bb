#pragma once

// The test process's resident size, for the tests that bound memory.
#include <unistd.h>

#include <fstream>

namespace md::test {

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
