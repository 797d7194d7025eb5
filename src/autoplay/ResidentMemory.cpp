/*
 * Reads the first two page counts of /proc/self/statm and converts the second, the resident one,
 * to megabytes.
 */
#include "autoplay/ResidentMemory.h"

#include <unistd.h>

#include <fstream>

namespace skyline {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident))
        return 0.0;
    // With 4096-byte pages, 25600 resident pages give 100.0.
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace skyline
