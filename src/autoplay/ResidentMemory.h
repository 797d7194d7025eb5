#pragma once
// How much of the process is in memory now, as the soak reports it.

namespace skyline {

/// Resident set size in megabytes (from /proc/self/statm); 0 where the system does not tell.
double ResidentMegabytes();

}  // namespace skyline
