/*
 * Lays a mutable argv array over the argument strings, which stay alive here until RunApp returns.
 */
#include "support/RunSkyline.h"

#include "app/App.h"

namespace sky::test {

int RunSkyline(std::vector<std::string> args) {
    args.insert(args.begin(), "skyline");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return skyline::RunApp(static_cast<int>(argv.size()), argv.data());
}

}  // namespace sky::test
