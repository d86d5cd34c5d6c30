// driver.cpp: starting, watching and clicking velkaris.exe from outside.
#include "tests/e2e/driver.h"

#include <cstdio>

namespace {

constexpr wchar_t MAIN_CLASS[] = L"VelkarisWinClass";
constexpr DWORD START_TIMEOUT_MS = 20000;
constexpr DWORD IDLE_TIMEOUT_MS = 60000;    // a level 2 search fits easily
constexpr DWORD STABLE_GAP_MS = 40;         // between two captures that must agree
constexpr DWORD POINTER_TIMEOUT_MS = 5000;  // for the pointer to stand where it was put
constexpr DWORD POINTER_QUIET_MS = 25;      // ... on end, before a press
constexpr DWORD CATCH_UP_MS = 200;          // a thread busy longer is left to its work

struct FindMain {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK findMain(HWND hwnd, LPARAM param) {
    auto* f = reinterpret_cast<FindMain*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == f->pid && windowClass(hwnd) == MAIN_CLASS) {
        f->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

struct FindBox {
    HWND owner;
    HWND found;
};

BOOL CALLBACK findBox(HWND hwnd, LPARAM param) {
    auto* f = reinterpret_cast<FindBox*>(param);
    if (GetWindow(hwnd, GW_OWNER) == f->owner && IsWindowVisible(hwnd) && windowClass(hwnd) == L"#32770") {
        f->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

struct ChildList {
    HWND parent;
    std::vector<Child>* out;
};

BOOL CALLBACK addChild(HWND hwnd, LPARAM param) {
    auto* list = reinterpret_cast<ChildList*>(param);
    if (GetParent(hwnd) != list->parent) return TRUE;
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, list->parent, reinterpret_cast<POINT*>(&r), 2);
    list->out->push_back(
        {hwnd, windowClass(hwnd), windowText(hwnd), GetDlgCtrlID(hwnd), r, GetWindowLongW(hwnd, GWL_STYLE)});
    return TRUE;
}

// readDc copies a width x height area at (x, y) of dc into a picture.
Image readDc(HDC dc, int x, int y, int width, int height) {
    Image out = drawReference(width, height, [&](HDC mem) { BitBlt(mem, 0, 0, width, height, dc, x, y, SRCCOPY); });
    return out;
}

// handled waits, at most waitMs, until the thread of hwnd has handled what
// was sent to it; under Wine that thread reads its X events first.
void handled(HWND hwnd, DWORD waitMs) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, waitMs, &result);
}

// settle waits until the program has handled the messages sent to it and
// has no invalid part of the window left.
void settle(HWND hwnd) {
    const DWORD start = GetTickCount();
    for (;;) {
        handled(hwnd, IDLE_TIMEOUT_MS);
        if (!GetUpdateRect(hwnd, nullptr, FALSE) || GetTickCount() - start > IDLE_TIMEOUT_MS) return;
        Sleep(5);
    }
}

// The pointer race, forced (VELKARIS_E2E_POINTER_RACE=1): once a message box
// has been found, the next put of the pointer is undone from another thread
// of the driver, which moves the pointer back to where it stood, as a late
// pointer motion of the program's does (see putPointer). putPointer waits
// for that thread before it looks where the pointer is.
struct PointerRace {
    bool on = envText(L"VELKARIS_E2E_POINTER_RACE") == L"1";
    bool armed = false;
    int undone = 0;
};
PointerRace& pointerRace() {
    static PointerRace race;
    return race;
}

DWORD WINAPI moveBack(void* to) {
    const POINT* p = static_cast<const POINT*>(to);
    SetCursorPos(p->x, p->y);
    return 0;
}

// raceAfterPut undoes this put of the pointer when the race is armed.
void raceAfterPut(POINT before) {
    PointerRace& race = pointerRace();
    if (!race.armed) return;
    race.armed = false;
    HANDLE mover = CreateThread(nullptr, 0, moveBack, &before, 0, nullptr);
    if (!mover) return;
    WaitForSingleObject(mover, INFINITE);  // it reads before, on this stack
    CloseHandle(mover);
    ++race.undone;
}

void armPointerRace() {
    if (pointerRace().on) pointerRace().armed = true;
}

// Under Wine, the program's own thread turns the pointer motions that X
// delivers to its windows into Wine's pointer position, when it reads its X
// events, and it reads them only when it waits for input. A thread that was
// busy since the pointer was last put (a click's search, a message box being
// made and shown) reads that motion late: a few milliseconds after a new
// SetCursorPos the old place comes back for a moment, and a press made then
// lands there. So the pointer must read back where it was put for
// POINTER_QUIET_MS on end, the window's thread having caught up with what was
// sent to it at every look; where it does not, it is put again.
bool putPointer(HWND hwnd, POINT pt) {
    const DWORD start = GetTickCount();
    DWORD putAt = 0;
    bool put = false;
    while (GetTickCount() - start < POINTER_TIMEOUT_MS) {
        POINT at = {};
        GetCursorPos(&at);
        if (put && at.x == pt.x && at.y == pt.y) {
            if (GetTickCount() - putAt >= POINTER_QUIET_MS) return true;
        } else {
            SetCursorPos(pt.x, pt.y);
            put = true;
            putAt = GetTickCount();
            raceAfterPut(at);
        }
        handled(hwnd, CATCH_UP_MS);
        Sleep(1);
    }
    return false;
}

// middleOf returns the middle of a child window, in its client coordinates.
POINT middleOf(HWND child) {
    RECT r;
    GetClientRect(child, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace

bool pointerRaceForced() { return pointerRace().on; }
int pointerRacesRun() { return pointerRace().undone; }

std::string toString(Rgb c) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d)", c.r, c.g, c.b);
    return buf;
}

Rgb Image::at(int x, int y) const {
    const std::uint32_t p = px[static_cast<size_t>(y) * width + x];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

Image Image::crop(int left, int top, int right, int bottom) const {
    Image out;
    out.width = right - left;
    out.height = bottom - top;
    out.px.reserve(static_cast<size_t>(out.width) * out.height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) out.px.push_back(px[static_cast<size_t>(y) * width + x]);
    return out;
}

int countDifferences(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height)
        return static_cast<int>(a.px.size() > b.px.size() ? a.px.size() : b.px.size());
    int n = 0;
    for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
    return n;
}

std::wstring envText(const wchar_t* name) {
    wchar_t buf[4096];
    const DWORD n = GetEnvironmentVariableW(name, buf, 4096);
    return n > 0 && n < 4096 ? std::wstring(buf, n) : std::wstring();
}

App startApp(int showMode) {
    App app;
    const std::wstring exe = envText(L"VELKARIS_EXE");
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    if (showMode >= 0) {
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = static_cast<WORD>(showMode);
    }
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &app.process))
        return app;
    WaitForInputIdle(app.process.hProcess, START_TIMEOUT_MS);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < START_TIMEOUT_MS) {
        FindMain f = {app.process.dwProcessId, nullptr};
        EnumWindows(findMain, reinterpret_cast<LPARAM>(&f));
        if (f.found && IsWindowVisible(f.found)) {
            app.hwnd = f.found;
            waitIdle(app.hwnd);
            break;
        }
        Sleep(20);
    }
    return app;
}

DWORD waitExit(App& app, DWORD timeoutMs) {
    DWORD code = STILL_ACTIVE;
    if (app.process.hProcess && WaitForSingleObject(app.process.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(app.process.hProcess, &code);
    return code;
}

void stopApp(App& app) {
    if (!app.process.hProcess) return;
    if (WaitForSingleObject(app.process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(app.process.hProcess, 1);
        WaitForSingleObject(app.process.hProcess, 5000);
    }
    CloseHandle(app.process.hThread);
    CloseHandle(app.process.hProcess);
    app = App{};
}

std::wstring windowText(HWND hwnd) {
    wchar_t buf[1024];
    const int n = GetWindowTextW(hwnd, buf, 1024);
    return std::wstring(buf, n > 0 ? n : 0);
}

std::wstring windowClass(HWND hwnd) {
    wchar_t buf[256];
    const int n = GetClassNameW(hwnd, buf, 256);
    return std::wstring(buf, n > 0 ? n : 0);
}

std::vector<Child> children(HWND parent) {
    std::vector<Child> out;
    ChildList list = {parent, &out};
    EnumChildWindows(parent, addChild, reinterpret_cast<LPARAM>(&list));
    return out;
}

void waitIdle(HWND hwnd) {
    const DWORD start = GetTickCount();
    settle(hwnd);
    Image before = capture(hwnd);
    while (GetTickCount() - start < IDLE_TIMEOUT_MS) {
        Sleep(STABLE_GAP_MS);
        settle(hwnd);
        Image now = capture(hwnd);
        if (now == before) return;
        before = std::move(now);
    }
}

Image capture(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    Image out = readDc(dc, 0, 0, client.right, client.bottom);
    ReleaseDC(hwnd, dc);
    return out;
}

Image captureWindow(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    HDC dc = GetWindowDC(hwnd);
    Image out = readDc(dc, 0, 0, r.right - r.left, r.bottom - r.top);
    ReleaseDC(hwnd, dc);
    return out;
}

bool clickAt(HWND hwnd, int x, int y, WORD heldKey) {
    POINT pt = {x, y};
    ClientToScreen(hwnd, &pt);
    if (!putPointer(hwnd, pt)) return false;
    // Key down, button down, button up, key up; without a key, the buttons only.
    INPUT input[4] = {};
    input[0].type = input[3].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[3].ki.wVk = heldKey;
    input[3].ki.dwFlags = KEYEVENTF_KEYUP;
    input[1].type = input[2].type = INPUT_MOUSE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    INPUT* first = heldKey ? input : input + 1;
    const UINT count = heldKey ? 4 : 2;
    return SendInput(count, first, sizeof(INPUT)) == count;
}

bool clickChild(HWND child) {
    const POINT middle = middleOf(child);
    return clickAt(child, middle.x, middle.y);
}

bool pressAndSlideOff(HWND child, HWND hwnd, int x, int y) {
    POINT down = middleOf(child), up = {x, y};
    ClientToScreen(child, &down);
    ClientToScreen(hwnd, &up);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    if (!putPointer(child, down) || SendInput(1, &input, sizeof input) != 1) return false;
    input.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    const bool moved = putPointer(child, up);
    return SendInput(1, &input, sizeof input) == 1 && moved;
}

bool pressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> input;
    for (WORD k : keys) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = k;
        input.push_back(in);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = *--it;
        in.ki.dwFlags = KEYEVENTF_KEYUP;
        input.push_back(in);
    }
    return SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT)) == input.size();
}

HWND findMessageBox(HWND owner, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    do {
        FindBox f = {owner, nullptr};
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&f));
        if (f.found) {
            armPointerRace();
            return f.found;
        }
        Sleep(20);
    } while (GetTickCount() - start < timeoutMs);
    return nullptr;
}

Image drawReference(int width, int height, const std::function<void(HDC)>& draw) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    draw(mem);
    GdiFlush();
    Image out;
    out.width = width;
    out.height = height;
    const auto* p = static_cast<const std::uint32_t*>(bits);
    out.px.assign(p, p + static_cast<size_t>(width) * height);
    for (std::uint32_t& v : out.px) v &= 0x00FFFFFF;
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    return out;
}

bool writeBmp(const Image& image, const std::wstring& path) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    const int rowBytes = (image.width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    fh.bfType = 0x4D42;  // "BM"
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(rowBytes) * image.height;
    ih.biSize = sizeof ih;
    ih.biWidth = image.width;
    ih.biHeight = image.height;  // bottom row first
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    fwrite(&fh, sizeof fh, 1, f);
    fwrite(&ih, sizeof ih, 1, f);
    std::vector<unsigned char> row(static_cast<size_t>(rowBytes));
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = image.at(x, y);
            row[3 * x] = static_cast<unsigned char>(c.b);
            row[3 * x + 1] = static_cast<unsigned char>(c.g);
            row[3 * x + 2] = static_cast<unsigned char>(c.r);
        }
        fwrite(row.data(), 1, row.size(), f);
    }
    return fclose(f) == 0;
}
