// engine.cpp: velkaris-engine, the bot as a UCI engine for chess programs,
// which start an engine with no arguments and speak UCI from its first line.
// The engine itself is runUci (engine/uci.h), the same as "velkaris-cli uci".
// On Windows the standard streams are switched to binary mode first: in
// text mode the C runtime would end the input at a Ctrl-Z byte and write
// every line end as CRLF. Every line it writes ends in LF, on every system.
#include <cstdio>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "engine/notation.h"
#include "engine/uci.h"

#include "velkaris/version.h"  // made by the build

namespace {

// usage returns the text of --help, its options from the engine's table.
std::string usage() {
    return "velkaris-engine: the bot of Velkaris as a UCI chess engine.\n"
           "\n"
           "Add this program to a chess program (a GUI, a match or tournament manager)\n"
           "as a UCI engine; it speaks UCI on standard input and output, answering\n"
           "every line at once. It plays either colour and keeps the game by standard\n"
           "rules. Its info lines give the strongest level's search, and a last line\n"
           "the move played when a weaker level plays another. On a terminal it\n"
           "prints a banner line first.\n"
           "\n"
           "Options (setoption name <id> value <x>):\n" +
           optionsHelp(2) +
           "\n"
           "Usage:\n"
           "  velkaris-engine              the engine, until quit or the end of input\n"
           "  velkaris-engine --version    \"velkaris-engine <version>\"\n"
           "  velkaris-engine --help       this text\n";
}

// The line shown when a person starts the engine in a console (by a double
// click, say); a chess program reads the engine through a pipe and never
// sees it.
constexpr char BANNER[] = "Velkaris " VELKARIS_VERSION " UCI engine: waiting for UCI commands (uci, quit)\n";

// onConsole is true when standard input is a terminal rather than a pipe.
bool onConsole() {
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(fileno(stdin)) != 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    if (argc > 1) {
        const std::string_view arg = argv[1];
        if (argc == 2 && (arg == "--version" || arg == "--help")) {
            std::fputs(arg == "--help" ? usage().c_str() : "velkaris-engine " VELKARIS_VERSION "\n", stdout);
            return 0;
        }
        const std::string what = quotedText(arg);
        std::fprintf(stderr, "velkaris-engine: unexpected argument %s: it takes none (see --help)\n", what.c_str());
        return 2;
    }
    if (onConsole()) {
        std::fputs(BANNER, stdout);
        std::fflush(stdout);
    }
    return runUci(stdin, stdout);
}
