// e2e_test.cpp: the real velkaris.exe under Wine on an Xvfb display, used
// with real mouse clicks and checked by what its window shows. Each case
// starts the program afresh. The expected pictures come from a model of the
// game kept here with the rules core and the bot: every square's colour is
// read near its corner, and every square is compared with the same cell
// (fill, marker, glyph) drawn here with the same fonts; the status line is
// compared with the same text drawn here with the same font.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "core/rules.h"
#include "tests/e2e/driver.h"

namespace {

// The colours of the window.
constexpr Rgb BACKGROUND = {15, 22, 27};
constexpr Rgb STATUS_TEXT = {124, 212, 174};
constexpr Rgb LIGHT = {230, 238, 242};
constexpr Rgb DARK = {84, 125, 122};
constexpr Rgb LAST_MOVE = {220, 225, 118};
constexpr Rgb SELECTED = {246, 246, 105};
constexpr Rgb MARKER = {40, 60, 55};
constexpr Rgb BLACK_PIECE = {18, 18, 18};
constexpr Rgb SHADOW = {20, 20, 20};
constexpr Rgb WHITE_PIECE = {255, 255, 255};

COLORREF colorRef(Rgb c) { return RGB(c.r, c.g, c.b); }

// expectedUrl returns the address that an online button must open: the
// environment's VELKARIS_E2E_URL_RU or VELKARIS_E2E_URL_EU when set (a run
// over a program built with other addresses, as the release check builds
// one), else the one this driver was built with.
std::string expectedUrl(const wchar_t* name, const char* built) {
    const std::wstring given = envText(name);
    if (given.empty()) return built;
    std::string url;
    for (const wchar_t c : given) url += static_cast<char>(c);  // an address is ASCII
    return url;
}
std::string urlRu() { return expectedUrl(L"VELKARIS_E2E_URL_RU", VELKARIS_URL_RU); }
std::string urlEu() { return expectedUrl(L"VELKARIS_E2E_URL_EU", VELKARIS_URL_EU); }

// Client-area layout.
constexpr int BOARD_X = 16, BOARD_Y = 46, CELL = 64;
constexpr RECT STATUS_RECT = {16, 12, 540, 40};
constexpr int TOP_STRIP_RIGHT = 544;  // above the board and left of the buttons: status line only

const wchar_t TITLE[] = L"Velkaris — Шахматы (Windows 7+ / Офлайн + Онлайн)";

const wchar_t TEXT_START[] = L"Ваш ход (Белые) — Офлайн-режим";
const wchar_t TEXT_NEW_GAME[] = L"Новая партия — ваш ход (Белые)";
const wchar_t TEXT_YOUR_MOVE[] = L"Ваш ход (Белые)";
const wchar_t TEXT_CHECK[] = L"Шах! Ваш ход (Белые)";
const wchar_t TEXT_LOST[] = L"Вы проиграли (Мат)";
const wchar_t* const TEXT_LEVEL[3] = {L"Уровень бота: Новичок (400)", L"Уровень бота: Любитель (1000)",
                                      L"Уровень бота: Мастер (1600)"};

// Glyphs by piece code + 6: filled for Black, outlined for White.
const wchar_t* const GLYPH[13] = {L"\u265A", L"\u265B", L"\u265C", L"\u265D", L"\u265E", L"\u265F", L"",
                                  L"\u2659", L"\u2658", L"\u2657", L"\u2656", L"\u2655", L"\u2654"};

struct ButtonWanted {
    int id;
    const wchar_t* caption;
    RECT rect;
};
const ButtonWanted WANTED_BUTTONS[7] = {
    {101, L"Новая партия / Реванш", {544, 46, 734, 80}}, {102, L"Перевернуть доску", {544, 88, 734, 120}},
    {103, L"Бот: Новичок (400)", {544, 140, 734, 172}},  {104, L"Бот: Любитель (1000)", {544, 178, 734, 210}},
    {105, L"Бот: Мастер (1600)", {544, 216, 734, 248}},  {106, L"Онлайн (RU Сервер)", {544, 280, 734, 314}},
    {107, L"Онлайн (EU Сервер)", {544, 322, 734, 356}},
};
constexpr int ID_NEW_GAME = 101, ID_FLIP = 102, ID_LEVEL0 = 103, ID_ONLINE_RU = 106, ID_ONLINE_EU = 107;

std::string utf8(const std::wstring& w) {
    char buf[4096];
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, buf, sizeof buf, nullptr, nullptr);
    return n > 0 ? std::string(buf) : std::string();
}

// sq("e2") is the square index: row 0 is rank 8, column 0 is file a.
int sq(const char* name) { return ('8' - name[1]) * 8 + (name[0] - 'a'); }
std::string squareName(int s) { return {static_cast<char>('a' + s % 8), static_cast<char>('8' - s / 8)}; }

// The screen cell of board square s: turned by half a turn when flipped.
RECT cellOf(int s, bool flipped) {
    const int row = flipped ? 7 - s / 8 : s / 8, col = flipped ? 7 - s % 8 : s % 8;
    return {BOARD_X + CELL * col, BOARD_Y + CELL * row, BOARD_X + CELL * (col + 1), BOARD_Y + CELL * (row + 1)};
}

// What the window should show.
struct View {
    Pos pos;
    MoveList legal;
    std::wstring status = TEXT_START;
    bool flipped = false;
    int selected = -1, lastFrom = -1, lastTo = -1;
};

View startView() {
    View v;
    initPos(v.pos);
    v.legal = genLegal(v.pos);
    return v;
}

// playTurn plays White's move from-to and the bot's reply at level on the
// model, as the game does (a reply only when the game goes on).
void playTurn(View& v, int from, int to, int level) {
    const Move* m = v.legal.find(from, to);
    ASSERT_NE(m, nullptr) << squareName(from) << squareName(to) << " is not legal in the model";
    v.pos = applyMove(v.pos, *m);
    v.selected = -1;
    v.lastFrom = from;
    v.lastTo = to;
    v.legal = genLegal(v.pos);
    if (v.legal.empty()) return;
    const Move reply = chooseBotMove(v.pos, level);
    v.pos = applyMove(v.pos, reply);
    v.lastFrom = reply.from;
    v.lastTo = reply.to;
    v.status = inCheck(v.pos, WHITE) ? TEXT_CHECK : TEXT_YOUR_MOVE;
    v.legal = genLegal(v.pos);
}

Rgb fillOf(const View& v, int s) {
    if (s == v.selected) return SELECTED;
    if (s == v.lastFrom || s == v.lastTo) return LAST_MOVE;
    return (s / 8 + s % 8) % 2 == 0 ? LIGHT : DARK;
}

HFONT pieceFont() {
    return CreateFontW(46, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Segoe UI Symbol");
}
HFONT statusFont() {
    return CreateFontW(18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Segoe UI");
}

void fill(HDC dc, RECT r, Rgb c) {
    HBRUSH b = CreateSolidBrush(colorRef(c));
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// expectedCell draws one 64 x 64 square: its fill, the destination marker
// (a circle 20 px across with the default black pen) and the piece's glyph,
// a White piece over a dark copy 1 px right and down.
Image expectedCell(Rgb color, bool marker, int piece) {
    return drawReference(CELL, CELL, [&](HDC dc) {
        fill(dc, {0, 0, CELL, CELL}, color);
        if (marker) {
            HBRUSH b = CreateSolidBrush(colorRef(MARKER));
            HGDIOBJ old = SelectObject(dc, b);
            Ellipse(dc, 22, 22, 42, 42);
            SelectObject(dc, old);
            DeleteObject(b);
        }
        if (piece == 0) return;
        HFONT font = pieceFont();
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        constexpr UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        RECT r = {0, 0, CELL, CELL};
        if (piece < 0) {
            SetTextColor(dc, colorRef(BLACK_PIECE));
            DrawTextW(dc, GLYPH[piece + 6], -1, &r, flags);
        } else {
            RECT shadow = {1, 1, CELL + 1, CELL + 1};
            SetTextColor(dc, colorRef(SHADOW));
            DrawTextW(dc, GLYPH[piece + 6], -1, &shadow, flags);
            SetTextColor(dc, colorRef(WHITE_PIECE));
            DrawTextW(dc, GLYPH[piece + 6], -1, &r, flags);
        }
        SelectObject(dc, old);
        DeleteObject(font);
    });
}

// expectedTopStrip draws the strip above the board left of the buttons:
// the background and the status text.
Image expectedTopStrip(const std::wstring& status) {
    return drawReference(TOP_STRIP_RIGHT, BOARD_Y, [&](HDC dc) {
        fill(dc, {0, 0, TOP_STRIP_RIGHT, BOARD_Y}, BACKGROUND);
        HFONT font = statusFont();
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colorRef(STATUS_TEXT));
        RECT r = STATUS_RECT;
        DrawTextW(dc, status.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER);
        SelectObject(dc, old);
        DeleteObject(font);
    });
}

// statusProblem compares the status line of a picture with a text.
std::string statusProblem(const Image& img, const std::wstring& status) {
    const int diff = countDifferences(img.crop(0, 0, TOP_STRIP_RIGHT, BOARD_Y), expectedTopStrip(status));
    return diff ? "status line: " + std::to_string(diff) + " pixels differ from \"" + utf8(status) + "\"\n" : "";
}

// pictureProblems lists every way in which a picture of the client area
// differs from the view; it is empty when the picture is right. Squares
// that meet hidden (client coordinates: a message box over the window, say)
// are left out.
std::string pictureProblems(const Image& img, const View& v, const RECT& hidden = {0, 0, 0, 0}) {
    std::string out = statusProblem(img, v.status);
    // Background around the board and below the buttons.
    const POINT around[] = {{4, 300}, {535, 300}, {300, img.height - 3}, {img.width - 4, 400}, {640, 500}};
    for (POINT p : around)
        if (!PtInRect(&hidden, p) && img.at(p.x, p.y) != BACKGROUND)
            out += "background at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") is " +
                   toString(img.at(p.x, p.y)) + "\n";
    for (int s = 0; s < 64; ++s) {
        const RECT r = cellOf(s, v.flipped);
        RECT overlap;
        if (IntersectRect(&overlap, &r, &hidden)) continue;
        const Rgb color = fillOf(v, s);
        const bool marker = v.selected >= 0 && v.legal.find(v.selected, s);
        const int piece = v.pos.board[s];
        if (img.at(r.left + 2, r.top + 2) != color)
            out += squareName(s) + ": colour " + toString(img.at(r.left + 2, r.top + 2)) + ", expected " +
                   toString(color) + "\n";
        const int diff =
            countDifferences(img.crop(r.left, r.top, r.right, r.bottom), expectedCell(color, marker, piece));
        if (diff)
            out += squareName(s) + ": " + std::to_string(diff) + " pixels differ from " +
                   (piece ? "piece " + std::to_string(piece) : std::string("an empty square")) +
                   (marker ? " with a marker" : "") + "\n";
    }
    return out;
}

class E2E : public testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stopApp(app); }

    void start(int showMode = -1) {
        stopApp(app);
        app = startApp(showMode);
        ASSERT_NE(app.hwnd, nullptr) << "velkaris.exe did not show its window (VELKARIS_EXE = "
                                     << utf8(envText(L"VELKARIS_EXE")) << ")";
    }

    HWND button(int id) {
        for (const Child& c : children(app.hwnd))
            if (c.id == id) return c.hwnd;
        return nullptr;
    }

    // press clicks a button and waits for the program to be idle again.
    void press(int id) {
        HWND b = button(id);
        ASSERT_NE(b, nullptr) << "no button " << id;
        ASSERT_TRUE(clickChild(b));
        waitIdle(app.hwnd);
    }

    // clickSquare clicks the middle of square s as the board is shown, with
    // heldKey held down unless it is 0.
    void clickSquare(int s, bool flipped, int clicks = 1, WORD heldKey = 0) {
        const RECT r = cellOf(s, flipped);
        for (int i = 0; i < clicks; ++i) ASSERT_TRUE(clickAt(app.hwnd, r.left + CELL / 2, r.top + CELL / 2, heldKey));
        waitIdle(app.hwnd);
    }

    // move plays White's move by two clicks and the model's turn with it.
    void move(View& v, const char* from, const char* to, int level) {
        clickSquare(sq(from), v.flipped);
        clickSquare(sq(to), v.flipped);
        playTurn(v, sq(from), sq(to), level);
    }

    void expectPicture(const View& v, const char* when, const RECT& hidden = {0, 0, 0, 0}) {
        const std::string problems = pictureProblems(capture(app.hwnd), v, hidden);
        EXPECT_TRUE(problems.empty()) << when << ":\n" << problems;
    }

    // playLostGame plays the line in which the level 1 bot mates at once:
    // 1. a3 d5 2. f3 e5 3. g4 Qh4#. It returns the mate's message box; v
    // becomes the final view.
    HWND playLostGame(View& v) {
        const char* line[3][2] = {{"a2", "a3"}, {"f2", "f3"}, {"g2", "g4"}};
        for (int i = 0; i < 2; ++i) {
            move(v, line[i][0], line[i][1], 1);
            expectPicture(v, line[i][1]);
        }
        clickSquare(sq("g2"), v.flipped);
        RECT r = cellOf(sq("g4"), v.flipped);
        if (!clickAt(app.hwnd, r.left + CELL / 2, r.top + CELL / 2)) return nullptr;
        playTurn(v, sq("g2"), sq("g4"), 1);
        EXPECT_TRUE(v.legal.empty() && inCheck(v.pos, WHITE)) << "the model's line does not end in mate";
        v.status = TEXT_LOST;
        return findMessageBox(app.hwnd, 30000);
    }

    // answer presses a message box's button and waits for the box to go.
    void answer(HWND box, int id) {
        HWND b = GetDlgItem(box, id);
        ASSERT_NE(b, nullptr) << "no button " << id << " in the box";
        ASSERT_TRUE(clickChild(b));
        for (int i = 0; i < 500 && IsWindow(box); ++i) Sleep(10);
        ASSERT_FALSE(IsWindow(box)) << "the box is still open";
        waitIdle(app.hwnd);
    }

    // clearUrlLog removes what the stand-in browser recorded so far.
    void clearUrlLog() {
        const std::wstring log = envText(L"VELKARIS_URL_LOG");
        ASSERT_FALSE(log.empty()) << "VELKARIS_URL_LOG is not set";
        DeleteFileW(log.c_str());
    }

    // urlLog returns the addresses that the stand-in browser recorded, once
    // it has recorded lines of them or timeoutMs has passed.
    std::vector<std::string> urlLog(size_t lines, DWORD timeoutMs = 10000) {
        const std::wstring log = envText(L"VELKARIS_URL_LOG");
        std::vector<std::string> out;
        const DWORD start = GetTickCount();
        do {
            Sleep(10);
            out.clear();
            if (FILE* f = _wfopen(log.c_str(), L"rb")) {
                char line[1024];
                while (std::fgets(line, sizeof line, f)) out.emplace_back(line, std::strcspn(line, "\r\n"));
                std::fclose(f);
            }
        } while (out.size() < lines && GetTickCount() - start < timeoutMs);
        return out;
    }

    App app;
};

TEST_F(E2E, WindowHasItsClassTitleStyleSizeAndButtons) {
    HWND w = app.hwnd;
    EXPECT_EQ(windowClass(w), L"VelkarisWinClass");
    EXPECT_EQ(windowText(w), TITLE);
    EXPECT_EQ(GetClassLongPtrW(w, GCL_STYLE), 0u) << "no class style, in particular no double clicks";
    // The system adds WS_VISIBLE and WS_CLIPSIBLINGS to a shown top-level window.
    const DWORD style = static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE));
    EXPECT_EQ(style & ~static_cast<DWORD>(WS_VISIBLE | WS_CLIPSIBLINGS), 0x00CA0000u) << std::hex << style;
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.right - r.left, 764);
    EXPECT_EQ(r.bottom - r.top, 610);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_GE(client.right, 734) << "the buttons fit";
    EXPECT_GE(client.bottom, 558) << "the board fits";
    // Not resizable: no edge or corner of the frame is a sizing border.
    const POINT edges[] = {{r.left, (r.top + r.bottom) / 2},
                           {r.right - 1, (r.top + r.bottom) / 2},
                           {(r.left + r.right) / 2, r.bottom - 1},
                           {r.right - 1, r.bottom - 1},
                           {r.left, r.bottom - 1},
                           {(r.left + r.right) / 2, r.top}};
    for (POINT p : edges) {
        const LRESULT hit = SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
        EXPECT_FALSE(hit >= HTLEFT && hit <= HTBOTTOMRIGHT) << "sizing border at " << p.x << ", " << p.y;
    }

    const std::vector<Child> kids = children(w);
    ASSERT_EQ(kids.size(), 7u);
    for (const ButtonWanted& want : WANTED_BUTTONS) {
        SCOPED_TRACE(want.id);
        const Child* c = nullptr;
        for (const Child& k : kids)
            if (k.id == want.id) c = &k;
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(CharUpperW(std::wstring(c->cls).data()), std::wstring(L"BUTTON"));
        EXPECT_EQ(c->text, want.caption);
        EXPECT_EQ(c->rect.left, want.rect.left);
        EXPECT_EQ(c->rect.top, want.rect.top);
        EXPECT_EQ(c->rect.right, want.rect.right);
        EXPECT_EQ(c->rect.bottom, want.rect.bottom);
        EXPECT_EQ(static_cast<DWORD>(c->style), static_cast<DWORD>(WS_CHILD | WS_VISIBLE)) << std::hex << c->style;
    }
}

TEST_F(E2E, InitialPictureInBothOrientations) {
    View v = startView();
    expectPicture(v, "at start-up");
    press(ID_FLIP);
    v.flipped = true;
    expectPicture(v, "flipped");
    press(ID_FLIP);
    v.flipped = false;
    expectPicture(v, "flipped back");
}

TEST_F(E2E, SelectionMarksTheLegalDestinationsAndTurnsWithTheBoard) {
    View v = startView();
    clickSquare(sq("e2"), false);
    v.selected = sq("e2");
    expectPicture(v, "e2 selected: markers on e3 and e4");
    press(ID_FLIP);
    v.flipped = true;
    expectPicture(v, "e2 selected, flipped");
    clickSquare(sq("g1"), true);
    v.selected = sq("g1");
    expectPicture(v, "g1 selected on the flipped board: markers on f3 and h3");
    press(ID_FLIP);
    v.flipped = false;
    clickSquare(sq("e5"), false);
    v.selected = -1;
    expectPicture(v, "an empty square that is no destination clears the selection");
    clickSquare(sq("a1"), false);
    v.selected = sq("a1");
    expectPicture(v, "a rook without moves is selected, with no marker");
}

TEST_F(E2E, TurnShowsTheBotsReplyAtTheChosenLevel) {
    View v = startView();
    move(v, "e2", "e4", 1);
    expectPicture(v, "after 1. e4 at level 1");

    press(ID_LEVEL0 + 2);
    v.status = TEXT_LEVEL[2];
    expectPicture(v, "level 2 chosen");
    // A move after which levels 1 and 2 answer differently, so that the
    // picture tells which level replied.
    const char* candidates[][2] = {{"d2", "d4"}, {"g1", "f3"}, {"b1", "c3"}, {"f1", "c4"}, {"d1", "h5"}};
    const char* chosen = nullptr;
    for (auto& c : candidates) {
        const Move* m = v.legal.find(sq(c[0]), sq(c[1]));
        if (!m) continue;
        const Pos after = applyMove(v.pos, *m);
        if (chooseBotMove(after, 1) != chooseBotMove(after, 2)) {
            chosen = c[0];
            move(v, c[0], c[1], 2);
            break;
        }
    }
    ASSERT_NE(chosen, nullptr) << "no candidate move tells the levels apart";
    expectPicture(v, "after the second move at level 2");

    const Move third = v.legal[0];
    clickSquare(third.from, false);
    clickSquare(third.to, false);
    playTurn(v, third.from, third.to, 2);
    expectPicture(v, "after the third move at level 2");

    const std::wstring shot = envText(L"VELKARIS_SCREENSHOT");
    if (!shot.empty()) {
        EXPECT_TRUE(writeBmp(captureWindow(app.hwnd), shot));
    }
}

// The selection and its markers over a board that shows the bot's last move,
// with the piece of most destinations selected. This is the README's
// picture (scripts/screenshot.sh), saved when VELKARIS_SELECTION_SHOT names
// a file.
TEST_F(E2E, SelectionOverTheBotsLastMove) {
    View v = startView();
    move(v, "e2", "e4", 1);
    int best = -1, most = 0;
    for (int s = 0; s < 64; ++s) {
        int n = 0;
        for (const Move& m : v.legal) n += m.from == s;
        if (n > most) {
            best = s;
            most = n;
        }
    }
    ASSERT_GE(most, 3) << "no White piece with three destinations after 1. e4";
    clickSquare(best, false);
    v.selected = best;
    expectPicture(v, (squareName(best) + " selected after the bot's reply").c_str());

    const std::wstring shot = envText(L"VELKARIS_SELECTION_SHOT");
    if (!shot.empty()) {
        EXPECT_TRUE(writeBmp(capture(app.hwnd), shot));
    }
}

TEST_F(E2E, LevelButtonsSetTheStatusOnly) {
    View v = startView();
    clickSquare(sq("g1"), false);
    v.selected = sq("g1");
    for (int level : {0, 1, 2, 2}) {
        press(ID_LEVEL0 + level);
        v.status = TEXT_LEVEL[level];
        expectPicture(v, utf8(TEXT_LEVEL[level]).c_str());
    }
    // Ids outside 101..107 do nothing and are answered with 0.
    for (WPARAM id : {100, 108}) {
        EXPECT_EQ(SendMessageW(app.hwnd, WM_COMMAND, id, 0), 0);
        waitIdle(app.hwnd);
        expectPicture(v, "after an unknown command id");
    }
    // Level 0 plays one of Black's legal replies, half of the time by lot:
    // the picture must show one of them.
    press(ID_LEVEL0);
    clickSquare(sq("g1"), false);
    clickSquare(sq("f3"), false);
    const Image img = capture(app.hwnd);
    View played = v;
    played.pos = applyMove(v.pos, *v.legal.find(sq("g1"), sq("f3")));
    int matches = 0;
    for (const Move& reply : genLegal(played.pos)) {
        View w = played;
        w.pos = applyMove(played.pos, reply);
        w.selected = -1;
        w.lastFrom = reply.from;
        w.lastTo = reply.to;
        w.legal = genLegal(w.pos);
        w.status = TEXT_YOUR_MOVE;
        matches += pictureProblems(img, w).empty();
    }
    EXPECT_EQ(matches, 1) << "the picture after a level 0 reply shows no legal reply of Black's";
}

TEST_F(E2E, NewGameButtonKeepsOrientationAndLevel) {
    View v = startView();
    press(ID_LEVEL0 + 2);
    press(ID_FLIP);
    v.flipped = true;
    v.status = TEXT_LEVEL[2];
    move(v, "d2", "d4", 2);
    clickSquare(sq("b1"), true);
    v.selected = sq("b1");
    expectPicture(v, "in the middle of a game, flipped, b1 selected");

    press(ID_NEW_GAME);
    View fresh = startView();
    fresh.flipped = true;
    fresh.status = TEXT_NEW_GAME;
    expectPicture(fresh, "a new game on the flipped board");
    move(fresh, "e2", "e4", 2);
    expectPicture(fresh, "the level stays 2 after a new game");
}

TEST_F(E2E, LostGameOffersARematch) {
    View v = startView();
    HWND box = playLostGame(v);
    ASSERT_NE(box, nullptr) << "no message box after the bot's mate";
    EXPECT_EQ(windowText(box), L"Velkaris");
    std::wstring text;
    std::set<int> buttons;
    for (const Child& c : children(box)) {
        const std::wstring cls = CharUpperW(std::wstring(c.cls).data());
        if (cls == L"STATIC" && !c.text.empty()) text = c.text;
        if (cls == L"BUTTON" && (c.style & WS_VISIBLE)) buttons.insert(c.id);
    }
    EXPECT_EQ(text, L"Вы проиграли (Мат).\nСыграть реванш?");
    EXPECT_EQ(buttons, (std::set<int>{IDYES, IDNO}));

    // The box opens over the final position: the bot's mating move and the
    // result in the status line, not the picture painted before the search
    // (the player's move and "Бот думает..."). The box hides part of it.
    RECT hidden;
    GetWindowRect(box, &hidden);
    MapWindowPoints(nullptr, app.hwnd, reinterpret_cast<POINT*>(&hidden), 2);
    waitIdle(app.hwnd);
    expectPicture(v, "with the box open", hidden);

    answer(box, IDYES);
    View rematch = startView();
    rematch.status = TEXT_NEW_GAME;
    expectPicture(rematch, "after Yes");

    box = playLostGame(rematch);
    ASSERT_NE(box, nullptr) << "no message box after the second mate";
    answer(box, IDNO);
    if (pointerRaceForced()) {
        EXPECT_GE(pointerRacesRun(), 2) << "the pointer race was not run at both boxes";
    }
    expectPicture(rematch, "after No: the final position, the mate highlighted");
    const Image over = capture(app.hwnd);
    clickSquare(sq("b1"), false);
    EXPECT_EQ(countDifferences(capture(app.hwnd), over), 0) << "a board click after the end changed the picture";

    press(ID_LEVEL0 + 2);
    rematch.status = TEXT_LEVEL[2];
    expectPicture(rematch, "a level button after the end replaces the result");
    clickSquare(sq("b1"), false);
    expectPicture(rematch, "board clicks stay ignored");

    press(ID_NEW_GAME);
    View fresh = startView();
    fresh.status = TEXT_NEW_GAME;
    expectPicture(fresh, "new game after the end");
    move(fresh, "e2", "e4", 2);
    expectPicture(fresh, "playable again, at level 2");
}

TEST_F(E2E, OnlineButtonsHandTheAddressesToTheBrowser) {
    clearUrlLog();
    const Image before = capture(app.hwnd);
    press(ID_ONLINE_RU);
    EXPECT_EQ(urlLog(1), (std::vector<std::string>{urlRu()}));
    press(ID_ONLINE_EU);
    const std::vector<std::string> opened = urlLog(2);
    EXPECT_EQ(opened, (std::vector<std::string>{urlRu(), urlEu()}));
    // Said in the log, so that a run over a released program shows the
    // addresses it hands to the shell.
    std::printf("the online buttons opened:");
    for (const std::string& url : opened) std::printf(" %s", url.c_str());
    std::printf("\n");
    // The board and the status line stay as they were (the pressed button
    // itself now shows the focus).
    waitIdle(app.hwnd);
    const Image after = capture(app.hwnd);
    EXPECT_EQ(countDifferences(after.crop(0, 0, TOP_STRIP_RIGHT, after.height),
                               before.crop(0, 0, TOP_STRIP_RIGHT, before.height)),
              0)
        << "an online button changed the window";
}

// The game is played with clicks alone: after a click on each kind of
// button, and after board clicks that follow it (the button clicked last
// would keep the keyboard focus), the space bar and Enter change neither
// the window's pixels nor the game, and open no page. Each kind starts from
// a fresh program in which 1. e4 has been played, so that a new game would
// show; the buttons still work by click afterwards.
TEST_F(E2E, KeysAfterAnyClickChangeNothing) {
    View v;
    // keysChangeNothing presses the space bar and then Enter, and checks
    // that neither changes the window and that it shows v.
    auto keysChangeNothing = [&](const std::string& after) {
        SCOPED_TRACE("after " + after);
        for (WORD key : {VK_SPACE, VK_RETURN}) {
            waitIdle(app.hwnd);
            const Image before = capture(app.hwnd);
            ASSERT_TRUE(pressKeys({key}));
            waitIdle(app.hwnd);
            EXPECT_EQ(countDifferences(capture(app.hwnd), before), 0)
                << (key == VK_SPACE ? "the space bar" : "Enter") << " changed the window";
        }
        expectPicture(v, after.c_str());
    };
    enum Kind { BOARD, NEW_GAME, FLIP, LEVEL, ONLINE, PRESSED_OFF };
    for (Kind kind : {BOARD, NEW_GAME, FLIP, LEVEL, ONLINE, PRESSED_OFF}) {
        SCOPED_TRACE(kind);
        start();
        clearUrlLog();
        v = startView();
        move(v, "e2", "e4", 1);
        keysChangeNothing("a move");
        switch (kind) {
        case BOARD: break;
        case NEW_GAME:
            press(ID_NEW_GAME);
            v = startView();
            v.status = TEXT_NEW_GAME;
            keysChangeNothing("the new game button");
            move(v, "d2", "d4", 1);
            keysChangeNothing("the new game button, then a move");
            break;
        case FLIP:
            press(ID_FLIP);
            v.flipped = true;
            keysChangeNothing("the flip button");
            clickSquare(sq("g1"), true);
            v.selected = sq("g1");
            keysChangeNothing("the flip button, then a selection");
            break;
        case LEVEL:
            press(ID_LEVEL0 + 2);
            v.status = TEXT_LEVEL[2];
            keysChangeNothing("a level button");
            move(v, "g1", "f3", 2);
            keysChangeNothing("a level button, then a move at that level");
            break;
        case ONLINE:
            press(ID_ONLINE_RU);
            EXPECT_EQ(urlLog(1), (std::vector<std::string>{urlRu()}));
            keysChangeNothing("an online button");
            clickSquare(sq("b1"), false);
            v.selected = sq("b1");
            keysChangeNothing("an online button, then a selection");
            // A page that a key opened would have reached the recorder by now.
            EXPECT_EQ(urlLog(2, 2000), (std::vector<std::string>{urlRu()})) << "a key opened a page";
            break;
        case PRESSED_OFF:
            // The new game button pressed and the pointer slid off it before
            // the release: no command, but the button took the focus.
            ASSERT_TRUE(pressAndSlideOff(button(ID_NEW_GAME), app.hwnd, 640, 500));
            keysChangeNothing("the new game button pressed and released off it");
            break;
        }
    }
    // The buttons still work by click.
    press(ID_FLIP);
    v.flipped = !v.flipped;
    expectPicture(v, "the flip button clicked after the keys");
    press(ID_LEVEL0);
    v.status = TEXT_LEVEL[0];
    expectPicture(v, "a level button clicked after the keys");
    press(ID_NEW_GAME);
    View fresh = startView();
    fresh.flipped = v.flipped;
    fresh.status = TEXT_NEW_GAME;
    expectPicture(fresh, "the new game button clicked after the keys");
}

TEST_F(E2E, DoubleClickActsAsTwoClicks) {
    View v = startView();
    clickSquare(sq("e2"), false);
    // The first click plays e2-e4 (and the bot replies), the second one
    // selects the pawn on e4.
    clickSquare(sq("e4"), false, 2);
    playTurn(v, sq("e2"), sq("e4"), 1);
    v.selected = sq("e4");
    expectPicture(v, "after a double click on e4");
}

// Shift or Ctrl held during a board click changes nothing: Shift+click
// selects the pawn, Ctrl+click plays it.
TEST_F(E2E, ClicksWithShiftOrCtrlHeldActAsPlainClicks) {
    View v = startView();
    clickSquare(sq("e2"), false, 1, VK_SHIFT);
    v.selected = sq("e2");
    expectPicture(v, "e2 clicked with Shift held");
    clickSquare(sq("e4"), false, 1, VK_CONTROL);
    playTurn(v, sq("e2"), sq("e4"), 1);
    expectPicture(v, "e4 clicked with Ctrl held");
}

TEST_F(E2E, StartedMinimisedPaintsWhenRestored) {
    start(SW_SHOWMINIMIZED);
    EXPECT_TRUE(IsIconic(app.hwnd));
    ShowWindow(app.hwnd, SW_RESTORE);
    waitIdle(app.hwnd);
    EXPECT_FALSE(IsIconic(app.hwnd));
    expectPicture(startView(), "restored");
}

// Closing the window ends the process with exit code 0 whatever the game's state.
TEST_F(E2E, ClosingEndsWithExitCodeZero) {
    enum Moment { AT_START, MID_GAME, AFTER_THE_END };
    for (Moment when : {AT_START, MID_GAME, AFTER_THE_END}) {
        SCOPED_TRACE(when);
        start();
        View v = startView();
        if (when == MID_GAME) {
            move(v, "e2", "e4", 1);
            clickSquare(sq("d2"), false);
        } else if (when == AFTER_THE_END) {
            HWND box = playLostGame(v);
            ASSERT_NE(box, nullptr);
            answer(box, IDNO);
        }
        if (when == MID_GAME) {
            // Alt+F4 from the keyboard; the window has the focus since the clicks.
            ASSERT_TRUE(pressKeys({VK_MENU, VK_F4}));
        } else {
            PostMessageW(app.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box's command
        }
        EXPECT_EQ(waitExit(app, 20000), 0u);
    }
}

// A fatal failure ends its test at once, also inside a helper (a click
// that did not land, a box that did not close): the rest of the test would
// only wait on a window in a state it did not expect, a message box that was
// never answered, say. GoogleTest catches the exception and has reported
// the failure already; TearDown still ends the program.
class EndTestOnFatalFailure : public testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (result.type() == testing::TestPartResult::kFatalFailure) throw testing::AssertionException(result);
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new EndTestOnFatalFailure);
    return RUN_ALL_TESTS();
}
