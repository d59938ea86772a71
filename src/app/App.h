#pragma once
#include <string>

#include "app/GameOptions.h"

namespace wildmend {

// Reads the command line into options. -1: run the game; else the exit code to
// end with at once (0 after --help, 2 for a bad command line), with the text to
// print (on standard output for 0, standard error for 2) in message.
int ParseCommandLine(int argc, char** argv, GameOptions& options, std::string& message);
int RunApp(int argc, char** argv);

} // namespace wildmend
