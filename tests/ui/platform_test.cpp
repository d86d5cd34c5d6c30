// platform_test.cpp: the Win32 platform operations of the game on real
// windows. The windows live on a desktop of a window station of the test's
// own, which is never shown, so that the test needs no display.
#include <gtest/gtest.h>

#include <string>

#include "game/game.h"
#include "game/platform.h"
#include "ui/ui.h"

namespace {

const wchar_t TEST_CLASS[] = L"VelkarisUiTestWindow";

// What the test window's WM_PAINT saw.
int gPaints = 0;
BOOL gEraseAsked = FALSE;  // BeginPaint's fErase in the last paint

LRESULT CALLBACK testWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProcW(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    gEraseAsked = ps.fErase;
    EndPaint(hwnd, &ps);
    ++gPaints;
    return 0;
}

// useHiddenDesktop moves the process to a window station and the thread to
// a desktop of their own. Such a window station is not interactive, so
// windows work there without a display (under Wine too). It must happen
// before the thread makes any GUI call, which is why it runs when the
// program starts rather than in a test.
bool useHiddenDesktop() {
    HWINSTA station = CreateWindowStationW(L"velkaris-ui-test", 0, WINSTA_ALL_ACCESS, nullptr);
    if (station && SetProcessWindowStation(station)) {
        HDESK desk = CreateDesktopW(L"velkaris-ui-test", nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        if (desk) SetThreadDesktop(desk);
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = testWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;  // so that fErase tells whether erasing was asked for
    wc.lpszClassName = TEST_CLASS;
    return RegisterClassW(&wc) != 0;
}
const bool gClassReady = useHiddenDesktop();

class Platform : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gClassReady) << "the test window class is not registered";
        hwnd = CreateWindowExW(0, TEST_CLASS, L"test", WS_OVERLAPPEDWINDOW, 0, 0, 764, 610, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(hwnd, nullptr) << "no test window (error " << GetLastError() << ")";
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);  // the first paint, so that nothing is left to paint
        gPaints = 0;
        gEraseAsked = FALSE;
    }
    void TearDown() override {
        if (hwnd) DestroyWindow(hwnd);
    }
    HWND hwnd = nullptr;
};

TEST_F(Platform, RepaintMarksTheWholeClientAreaAndUpdateNowPaintsItAtOnce) {
    ASSERT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE)) << "the test window still had something to paint";
    ASSERT_EQ(gPaints, 0);

    platformRepaint(hwnd);
    RECT marked = {}, client = {};
    EXPECT_TRUE(GetUpdateRect(hwnd, &marked, FALSE)) << "nothing marked for painting";
    GetClientRect(hwnd, &client);
    EXPECT_TRUE(EqualRect(&marked, &client))
        << "marked " << marked.left << "," << marked.top << "-" << marked.right << "," << marked.bottom
        << " of the client area " << client.right << "x" << client.bottom;
    EXPECT_EQ(gPaints, 0) << "the repaint request painted by itself";

    platformUpdateNow(hwnd);
    EXPECT_EQ(gPaints, 1) << "no paint before platformUpdateNow returned";
    EXPECT_FALSE(gEraseAsked) << "the repaint asked for the background to be erased";
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE)) << "something is left to paint";
}

TEST_F(Platform, CreateButtonMakesAPlainChildPushButton) {
    // The system may add WS_CLIPSIBLINGS; the rest is what was asked for.
    constexpr DWORD SYSTEM_ADDED = WS_CLIPSIBLINGS;
    for (const ButtonDef& b : BUTTONS) {
        SCOPED_TRACE(b.id);
        platformCreateButton(hwnd, b.id, b.caption, b.x, b.y, b.width, b.height);
        HWND button = GetDlgItem(hwnd, b.id);
        ASSERT_NE(button, nullptr) << "no child with the id";
        EXPECT_EQ(GetParent(button), hwnd);
        wchar_t cls[64] = {};
        GetClassNameW(button, cls, 64);
        EXPECT_EQ(std::wstring(CharUpperW(cls)), L"BUTTON");
        const DWORD style = static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE));
        EXPECT_EQ(style & ~SYSTEM_ADDED, static_cast<DWORD>(WS_CHILD | WS_VISIBLE)) << std::hex << style;
        RECT r;
        GetWindowRect(button, &r);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, b.x);
        EXPECT_EQ(r.top, b.y);
        EXPECT_EQ(r.right - r.left, b.width);
        EXPECT_EQ(r.bottom - r.top, b.height);
        wchar_t text[128] = {};
        GetWindowTextW(button, text, 128);
        EXPECT_EQ(std::wstring(text), wide(b.caption));
    }
}

}  // namespace
