// main.cpp: the entry point, the main window and its window procedure.
#include <ctime>

#include "game/game.h"
#include "ui/ui.h"

namespace {

const wchar_t CLASS_NAME[] = L"VelkarisWinClass";
const wchar_t WINDOW_TITLE[] = L"Velkaris — Шахматы (Windows 7+ / Офлайн + Онлайн)";

// Caption, system menu and minimise box: no sizing border, no maximise box.
constexpr DWORD WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
static_assert(WINDOW_STYLE == 0x00CA0000, "the main window's style");
constexpr int WINDOW_WIDTH = 764;   // outer size of the frame; leaves room for the
constexpr int WINDOW_HEIGHT = 610;  // buttons (x < 734) and the board (y < 558)

// WndProc sends each message of the main window to its handler.
LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: createButtons(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_PAINT: onPaint(hwnd); return 0;
    case WM_COMMAND: onCommand(hwnd, LOWORD(wParam)); return 0;
    case WM_LBUTTONDOWN:
        // Client coordinates, each read as an unsigned 16-bit number.
        onBoardClick(hwnd, LOWORD(lParam), HIWORD(lParam));
        return 0;
    default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

// What WinMain was started with, for the main window's operations below.
HINSTANCE startInstance = nullptr;
int startShowMode = SW_SHOWDEFAULT;

}  // namespace

WindowHandle platformOpenMainWindow() {
    WNDCLASSW wc = {};
    wc.style = 0;  // no CS_DBLCLKS: a double click arrives as two clicks
    wc.lpfnWndProc = WndProc;
    wc.hInstance = startInstance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;  // the paint covers the whole client area
    wc.lpszClassName = CLASS_NAME;
    if (!RegisterClassW(&wc)) return nullptr;  // without the class no window can be made
    return CreateWindowExW(0, CLASS_NAME, WINDOW_TITLE, WINDOW_STYLE, CW_USEDEFAULT, CW_USEDEFAULT, WINDOW_WIDTH,
                           WINDOW_HEIGHT, nullptr, nullptr, startInstance, nullptr);
}

void platformShowMainWindow(WindowHandle window) { ShowWindow(static_cast<HWND>(window), startShowMode); }

void platformRunMessageLoop(WindowHandle window) {
    const HWND hwnd = static_cast<HWND>(window);
    MSG msg;
    // Zero means the quit message; -1 (an error) must not spin the loop either.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The game is played with the mouse alone. A push button that was
        // pressed keeps the keyboard focus, and the space bar would press it
        // again: one stray key would start a new game or flip the board.
        // So the keys go to the main window, whichever window has the focus;
        // its default handling still closes it on Alt+F4 and opens the
        // system menu on Alt+Space, and the buttons look as they did.
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) msg.hwnd = hwnd;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// WinMain runs the game (runGame: set up, open the main window and run the
// message loop until the window is destroyed), its random draws seeded from
// the clock; the exit code is always 0, also when no window could be made.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showMode) {
    startInstance = instance;
    startShowMode = showMode;
    return runGame(static_cast<unsigned>(std::time(nullptr)));
}
