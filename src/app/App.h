#pragma once
// The game's main loop: sets up the engine from the command line, runs frames until the player quits or the
// requested time is up, then writes the dump and screenshot that were asked for.

namespace skyline {

int RunApp(int argc, char** argv);

}  // namespace skyline
