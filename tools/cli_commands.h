// cli_commands.h: the commands of velkaris-cli as one callable function, so
// that the tool, its tests and the fuzzer all run the same code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// runCli runs one command line (the program name left off) and returns its
// exit status: 0 with the answer in out, or 2 with one line naming what is
// wrong in err and nothing in out.
int runCli(const std::vector<std::string_view>& args, std::string& out, std::string& err);
