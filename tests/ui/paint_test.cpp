// paint_test.cpp: paintWindow into a memory device context of the window's
// size. A paint leaves the DC's selected objects as it found them and
// deletes every GDI object it creates.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/rules.h"
#include "game/game.h"
#include "ui/ui.h"

namespace {

constexpr int WIDTH = 764, HEIGHT = 610;

// liveGdiObjects returns how many GDI objects the process holds, or -1 when
// this system does not tell. Windows counts them in GetGuiResources. Wine
// leaves that call a stub (it returns 0) but, like Windows, keeps a GDI
// handle table where the PEB's GdiSharedHandleTable points (offset 0xF8 of
// a 64-bit PEB, 0x94 of a 32-bit one). Its entries are 24 bytes in both
// bitnesses (the object's address is a 64-bit field even in a 32-bit
// process), with the object type at byte 14, 0 for a free entry. Under Wine
// that table holds this process's objects only, so there its used entries
// are the count. A 32-bit program in a 64-bit Wine prefix also has a 64-bit
// TEB and PEB, and Wine fills in only the 64-bit PEB's field: the 64-bit
// TEB's address is in the 32-bit TEB's GdiBatchCount (offset 0xF70), its
// PEB's at offset 0x60 of it.
int liveGdiObjects() {
    const DWORD count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (count > 0) return static_cast<int>(count);
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!GetProcAddress(ntdll, "wine_get_version")) return -1;
    using QueryThread = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    const auto query =
        reinterpret_cast<QueryThread>(reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationThread")));
    // THREAD_BASIC_INFORMATION (class 0): exit status, the TEB's address, ...
    struct {
        LONG exitStatus;
        const char* teb;
        void* clientId[2];
        ULONG_PTR affinity;
        LONG priority, basePriority;
    } basic = {};
    if (!query || query(GetCurrentThread(), 0, &basic, sizeof basic, nullptr) != 0 || !basic.teb) return -1;
#if defined(_WIN64)
    const char* peb = *reinterpret_cast<const char* const*>(basic.teb + 0x60);
    const auto* table = *reinterpret_cast<const unsigned char* const*>(peb + 0xF8);
#else
    const char* peb = *reinterpret_cast<const char* const*>(basic.teb + 0x30);
    const auto* table = *reinterpret_cast<const unsigned char* const*>(peb + 0x94);
    const std::uintptr_t teb64 = *reinterpret_cast<const std::uint32_t*>(basic.teb + 0xF70);
    if (!table && teb64) {
        const auto peb64 = static_cast<std::uintptr_t>(*reinterpret_cast<const std::uint64_t*>(teb64 + 0x60));
        table = reinterpret_cast<const unsigned char*>(
            static_cast<std::uintptr_t>(*reinterpret_cast<const std::uint64_t*>(peb64 + 0xF8)));
    }
#endif
    if (!table) return -1;
    int used = 0;
    for (int i = 0; i < 0x10000; ++i) used += table[24 * i + 14] != 0;
    return used;
}

// A game state to paint.
struct Scene {
    const char* name;
    bool flipped;
    int selected, lastFrom, lastTo;
};
// Start position; e2 selected (markers on e3 and e4) on the flipped board
// with a last move shown; g1 selected (markers on f3 and h3).
const Scene SCENES[] = {
    {"start", false, -1, -1, -1},
    {"e2 selected, flipped", true, 52, 12, 28},
    {"g1 selected", false, 62, 11, 27},
};

void setUp(const Scene& s) {
    initPos(gPos);
    gLegal = genLegal(gPos);
    gStatus = TEXT_START;
    gGameOver = false;
    gFlipped = s.flipped;
    gSelected = s.selected;
    gLastFrom = s.lastFrom;
    gLastTo = s.lastTo;
}

class Paint : public testing::Test {
protected:
    void SetUp() override {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = WIDTH;
        bi.bmiHeader.biHeight = -HEIGHT;  // top row first
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        void* pixels = nullptr;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
        bits = static_cast<const DWORD*>(pixels);
        ASSERT_NE(dc, nullptr);
        ASSERT_NE(bitmap, nullptr);
        oldBitmap = SelectObject(dc, bitmap);
    }
    void TearDown() override {
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void paint() {
        const RECT client = {0, 0, WIDTH, HEIGHT};
        paintWindow(dc, client);
        GdiFlush();
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    const DWORD* bits = nullptr;
};

TEST_F(Paint, LeavesTheSelectedFontBrushPenAndBitmapAsTheyWere) {
    // Objects of the test's own, so that putting back a stock object is no
    // way to pass.
    HFONT font = CreateFontW(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(4, 5, 6));
    HGDIOBJ oldFont = SelectObject(dc, font), oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    for (const Scene& s : SCENES) {
        SCOPED_TRACE(s.name);
        setUp(s);
        paint();
        EXPECT_EQ(bits[300 * WIDTH + 4] & 0xFFFFFF, 0x0F161Bu) << "the paint did not fill the background";
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(font);
    DeleteObject(brush);
    DeleteObject(pen);
}

TEST_F(Paint, DeletesEveryObjectItCreates) {
    // The count must follow one brush made and deleted, or it tells nothing.
    const int before = liveGdiObjects();
    if (before < 0) {
        // A strict run (scripts/test.sh's presets) fails what would skip.
        const char* strict = std::getenv("VELKARIS_STRICT");
        if (strict != nullptr && std::string(strict) == "1")
            FAIL() << "this system does not count the process's GDI objects";
        GTEST_SKIP() << "this system does not count the process's GDI objects";
    }
    HBRUSH probe = CreateSolidBrush(RGB(7, 8, 9));
    ASSERT_EQ(liveGdiObjects(), before + 1) << "the count does not see a new brush";
    DeleteObject(probe);
    ASSERT_EQ(liveGdiObjects(), before) << "the count does not see a deleted brush";

    setUp(SCENES[0]);
    paint();  // whatever the system makes once for the first text drawn
    const int start = liveGdiObjects();
    for (int i = 0; i < 50; ++i) {
        setUp(SCENES[i % 3]);
        paint();
    }
    EXPECT_EQ(liveGdiObjects(), start) << "GDI objects left behind by 50 paints";
}

}  // namespace
