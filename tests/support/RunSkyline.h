#pragma once
// Runs the skyline executable's entry point in this process, as the command line would with these arguments
// (the program name is added), and returns its exit code.

#include <string>
#include <vector>

namespace sky::test {

int RunSkyline(std::vector<std::string> args);

}  // namespace sky::test
