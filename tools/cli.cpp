// cli.cpp: velkaris-cli, the rules core and the bot from the command line.
// The answer goes to standard output; bad input gets one line on standard
// error and exit status 2, before anything is printed. "velkaris-cli uci"
// speaks the UCI protocol on standard input and output instead.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uci.h"
#include "tools/cli_commands.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "uci") return runUci(stdin, stdout);
    std::string out, err;
    const int status = runCli(std::vector<std::string_view>(argv + 1, argv + argc), out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}
