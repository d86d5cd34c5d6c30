// recorder.cpp: stands in for the web browser. The end-to-end run makes it
// the open command of http and https addresses; it appends its argument,
// the address it was given, as one UTF-8 line to the file named by
// VELKARIS_URL_LOG.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    wchar_t log[4096];
    const DWORD n = GetEnvironmentVariableW(L"VELKARIS_URL_LOG", log, 4096);
    if (!argv || argc < 2 || n == 0 || n >= 4096) return 1;
    char utf8[8192];
    const int len = WideCharToMultiByte(CP_UTF8, 0, argv[1], -1, utf8, sizeof utf8, nullptr, nullptr);
    FILE* f = _wfopen(log, L"ab");
    if (!f || len <= 0) return 1;
    std::fprintf(f, "%s\n", utf8);
    std::fclose(f);
    LocalFree(argv);
    return 0;
}
