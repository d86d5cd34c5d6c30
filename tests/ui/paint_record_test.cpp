// paint_record_test.cpp: paintWindow recorded into an enhanced metafile,
// read back record by record and compared, step by step, with the paint
// worked out here from the game variables: each brush and font with its
// whole description, every fill, ellipse and text with its place, the text
// colour and background mode, every select and delete, in their order. What
// the pixels cannot show under Wine (the fonts asked for, the order of the
// drawing, the objects) is what this test reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/rules.h"
#include "engine/notation.h"
#include "game/game.h"
#include "ui/ui.h"

namespace {

std::string hex(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", value);
    return text;
}

std::string box(long left, long top, long right, long bottom) {
    return "(" + std::to_string(left) + "," + std::to_string(top) + ")-(" + std::to_string(right) + "," +
           std::to_string(bottom) + ")";
}

// quoted returns the n code units of text in quotes, ASCII as it is and
// everything else as \uXXXX, so that a failure message reads the same on
// every console.
std::string quoted(const char16_t* text, size_t n) {
    std::string out = "\"";
    for (size_t i = 0; i < n; ++i) {
        char unit[8];
        if (text[i] >= 0x20 && text[i] < 0x7F)
            std::snprintf(unit, sizeof unit, "%c", static_cast<char>(text[i]));
        else
            std::snprintf(unit, sizeof unit, "\\u%04X", static_cast<unsigned>(text[i]));
        out += unit;
    }
    return out + "\"";
}

std::string faceOf(const LOGFONTW& f) {
    const auto* face = reinterpret_cast<const char16_t*>(f.lfFaceName);
    const auto n = static_cast<size_t>(std::find(face, face + LF_FACESIZE, u'\0') - face);
    return n < LF_FACESIZE ? quoted(face, n) : "(a face name without its terminating zero)";
}

// The name under which a font is selected and deleted; its creation shows
// every field.
std::string fontName(const LOGFONTW& f) { return "font " + faceOf(f) + " " + std::to_string(f.lfHeight); }

std::string describe(const LOGFONTW& f) {
    return "create font {height " + std::to_string(f.lfHeight) + ", width " + std::to_string(f.lfWidth) +
           ", escapement " + std::to_string(f.lfEscapement) + ", orientation " + std::to_string(f.lfOrientation) +
           ", weight " + std::to_string(f.lfWeight) + ", italic " + std::to_string(f.lfItalic) + ", underline " +
           std::to_string(f.lfUnderline) + ", strike-out " + std::to_string(f.lfStrikeOut) + ", character set " +
           std::to_string(f.lfCharSet) + ", output precision " + std::to_string(f.lfOutPrecision) +
           ", clip precision " + std::to_string(f.lfClipPrecision) + ", quality " + std::to_string(f.lfQuality) +
           ", pitch and family " + std::to_string(f.lfPitchAndFamily) + ", face " + faceOf(f) + "}";
}

// A paint as a list of steps in words: two paints compare as lists of
// strings, and a difference reads as what was drawn. Setting what the DC
// already has (selecting the selected object, the same text colour again)
// changes nothing drawn, and a recording may keep or drop it, so both sides
// leave such steps out. The slots start as a new DC has them.
struct Steps {
    std::vector<std::string> steps;
    std::vector<size_t> records;  // the metafile record each step starts at
    std::map<std::string, std::string> state = {
        {"brush", "stock WHITE_BRUSH"}, {"font", "stock SYSTEM_FONT"}, {"pen", "stock BLACK_PEN"},
        {"text colour", hex(0x000000)}, {"background mode", "OPAQUE"},
    };

    void add(const std::string& step, size_t record = 0) {
        steps.push_back(step);
        records.push_back(record);
    }
    // set puts value into slot: for the object slots a select of the named
    // object, for the others the mode or colour.
    void set(const std::string& slot, const std::string& value, size_t record = 0) {
        if (state[slot] == value) return;
        state[slot] = value;
        const bool object = slot == "brush" || slot == "font" || slot == "pen";
        add((object ? "select " : slot + " ") + value, record);
    }
};

// The slot of a stock object by its GetStockObject index, and its name.
std::pair<std::string, std::string> stockObject(DWORD index) {
    if (index == WHITE_BRUSH) return {"brush", "stock WHITE_BRUSH"};
    if (index == SYSTEM_FONT) return {"font", "stock SYSTEM_FONT"};
    if (index == BLACK_PEN) return {"pen", "stock BLACK_PEN"};
    const char* slot = index <= NULL_BRUSH || index == DC_BRUSH                       ? "brush"
                       : (index >= WHITE_PEN && index <= NULL_PEN) || index == DC_PEN ? "pen"
                       : index == DEFAULT_PALETTE                                     ? "palette"
                                                                                      : "font";
    return {slot, "stock object " + std::to_string(index)};
}

bool isPatternFill(const ENHMETARECORD* r) {
    const auto* blt = reinterpret_cast<const EMRBITBLT*>(r);
    return r->iType == EMR_BITBLT && blt->dwRop == PATCOPY && blt->cbBmiSrc == 0;
}

// recorded reads the metafile back as steps. The metafile names objects by
// their index in its object table (with the high bit set: a stock object by
// its GetStockObject number); this follows the table, so each step names an
// object by what it was created as, and a select or delete of an index that
// holds nothing says so. FillRect selects its brush, fills with PatBlt and
// selects the brush before back, which the metafile keeps as a select, a
// block transfer with the pattern and no source (EMR_BITBLT, PATCOPY) and a
// select; a recorder may also keep it as a region filled with the brush
// (EMR_FILLRGN, as FillRgn is kept). Either reads as one fill with that
// brush. A text of no
// characters draws nothing and is left out.
Steps recorded(HENHMETAFILE metafile) {
    std::vector<DWORD> bits(GetEnhMetaFileBits(metafile, 0, nullptr) / sizeof(DWORD));
    GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size() * sizeof(DWORD)), reinterpret_cast<BYTE*>(bits.data()));
    std::vector<const ENHMETARECORD*> records;
    for (size_t at = 0; at + 2 <= bits.size();) {
        const auto* r = reinterpret_cast<const ENHMETARECORD*>(&bits[at]);
        records.push_back(r);
        if (r->nSize < 8 || r->nSize % 4 != 0) break;
        at += r->nSize / 4;
    }

    Steps steps;
    std::map<DWORD, std::pair<std::string, std::string>> table;  // index -> slot and name
    auto object = [&](DWORD index) -> std::pair<std::string, std::string> {
        if (index & 0x80000000) return stockObject(index & 0x7FFFFFFF);
        const auto found = table.find(index);
        if (found != table.end()) return found->second;
        return {"", "object " + std::to_string(index) + " (nothing at this index of the metafile's table)"};
    };
    auto create = [&](DWORD index, const std::string& slot, const std::string& name, std::string step, size_t i) {
        if (table.count(index)) step += " over " + table[index].second + ", still at index " + std::to_string(index);
        table[index] = {slot, name};
        steps.add(step, i);
    };

    for (size_t i = 0; i < records.size(); ++i) {
        const ENHMETARECORD* r = records[i];
        switch (r->iType) {
        case EMR_HEADER:
        case EMR_EOF: break;  // the frame of the metafile, no drawing
        case EMR_CREATEBRUSHINDIRECT: {
            const auto* e = reinterpret_cast<const EMRCREATEBRUSHINDIRECT*>(r);
            const std::string name = "brush " + hex(e->lb.lbColor);
            const std::string style =
                e->lb.lbStyle == BS_SOLID ? " solid" : " of style " + std::to_string(e->lb.lbStyle);
            create(e->ihBrush, "brush", name, "create " + name + style, i);
            break;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            const auto* e = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(r);
            create(e->ihFont, "font", fontName(e->elfw.elfLogFont), describe(e->elfw.elfLogFont), i);
            break;
        }
        case EMR_SELECTOBJECT: {
            const auto selected = object(reinterpret_cast<const EMRSELECTOBJECT*>(r)->ihObject);
            if (selected.first == "brush" && i + 2 < records.size() && isPatternFill(records[i + 1]) &&
                records[i + 2]->iType == EMR_SELECTOBJECT &&
                object(reinterpret_cast<const EMRSELECTOBJECT*>(records[i + 2])->ihObject).second ==
                    steps.state["brush"]) {
                const auto* blt = reinterpret_cast<const EMRBITBLT*>(records[i + 1]);
                steps.add("fill " + box(blt->xDest, blt->yDest, blt->xDest + blt->cxDest, blt->yDest + blt->cyDest) +
                              " with " + selected.second,
                          i);
                i += 2;
            } else if (selected.first.empty()) {
                steps.add("select " + selected.second, i);
            } else {
                steps.set(selected.first, selected.second, i);
            }
            break;
        }
        case EMR_BITBLT: {
            const auto* blt = reinterpret_cast<const EMRBITBLT*>(r);
            const std::string where = box(blt->xDest, blt->yDest, blt->xDest + blt->cxDest, blt->yDest + blt->cyDest);
            steps.add(isPatternFill(r) ? "fill " + where + " with " + steps.state["brush"]
                                       : "block transfer to " + where + ", raster operation " + hex(blt->dwRop),
                      i);
            break;
        }
        case EMR_FILLRGN: {
            const auto* e = reinterpret_cast<const EMRFILLRGN*>(r);
            const auto* region = reinterpret_cast<const RGNDATA*>(e->RgnData);
            const auto* rect = reinterpret_cast<const RECT*>(region->Buffer);
            const std::string brush = object(e->ihBrush).second;
            steps.add(region->rdh.nCount == 1
                          ? "fill " + box(rect->left, rect->top, rect->right, rect->bottom) + " with " + brush
                          : "fill a region of " + std::to_string(region->rdh.nCount) + " rectangles with " + brush,
                      i);
            break;
        }
        case EMR_DELETEOBJECT: {
            const DWORD index = reinterpret_cast<const EMRDELETEOBJECT*>(r)->ihObject;
            steps.add("delete " + object(index).second, i);
            table.erase(index);
            break;
        }
        case EMR_ELLIPSE: {
            const RECTL& b = reinterpret_cast<const EMRELLIPSE*>(r)->rclBox;
            steps.add("ellipse in " + box(b.left, b.top, b.right, b.bottom) + " inclusive", i);
            break;
        }
        case EMR_SETTEXTCOLOR:
            steps.set("text colour", hex(reinterpret_cast<const EMRSETTEXTCOLOR*>(r)->crColor), i);
            break;
        case EMR_SETBKMODE: {
            const DWORD mode = reinterpret_cast<const EMRSETBKMODE*>(r)->iMode;
            steps.set("background mode",
                      mode == TRANSPARENT ? "TRANSPARENT"
                      : mode == OPAQUE    ? "OPAQUE"
                                          : std::to_string(mode),
                      i);
            break;
        }
        case EMR_EXTTEXTOUTW: {
            const EMRTEXT& t = reinterpret_cast<const EMREXTTEXTOUTW*>(r)->emrtext;
            if (t.nChars == 0 && !(t.fOptions & ETO_OPAQUE)) break;
            const auto* text = reinterpret_cast<const char16_t*>(reinterpret_cast<const char*>(r) + t.offString);
            std::string step =
                (t.fOptions & ETO_GLYPH_INDEX ? "text of glyph indices " : "text ") + quoted(text, t.nChars) +
                (t.fOptions & ETO_CLIPPED ? " clipped to " + box(t.rcl.left, t.rcl.top, t.rcl.right, t.rcl.bottom)
                                          : " unclipped");
            if (t.fOptions & ETO_OPAQUE) step += " on an opaque box";
            steps.add(step, i);
            break;
        }
        default: steps.add("record of type " + std::to_string(r->iType), i);
        }
    }
    for (const auto& left : table)
        steps.add("still in the metafile's table at its end: " + left.second.second, records.size() - 1);
    return steps;
}

LOGFONTW logFont(LONG height, LONG weight, const wchar_t* face) {
    LOGFONTW f = {};
    f.lfHeight = height;
    f.lfWeight = weight;
    f.lfCharSet = DEFAULT_CHARSET;
    f.lfQuality = CLEARTYPE_QUALITY;
    for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) f.lfFaceName[i] = face[i];
    return f;
}

// expected is the paint of the game variables worked out step by step:
// background, status line, then square by square in reading order its
// fill, marker and piece; every object created is deleted, and the marker
// brush and the status font go back out for what the DC had before. The
// metafile shows a font only once it is selected, so that is where its
// creation is expected; it keeps an ellipse's box inclusive-inclusive, one
// less at the right and bottom than Ellipse was given.
Steps expected(const RECT& client) {
    constexpr COLORREF BACKGROUND = 0x001B160F, STATUS = 0x00AED47C, LIGHT = 0x00F2EEE6, DARK = 0x007A7D54,
                       LAST_MOVE = 0x0076E1DC, SELECTED = 0x0069F6F6, MARKER = 0x00373C28, BLACK_PIECE = 0x00121212,
                       SHADOW = 0x00141414, WHITE_PIECE = 0x00FFFFFF;
    const LOGFONTW pieceFont = logFont(46, 400, L"Segoe UI Symbol"), statusFont = logFont(18, 700, L"Segoe UI");

    Steps p;
    std::set<std::string> inMetafile;
    auto fill = [&](long left, long top, long right, long bottom, COLORREF color) {
        const std::string brush = "brush " + hex(color);
        p.add("create " + brush + " solid");
        p.add("fill " + box(left, top, right, bottom) + " with " + brush);
        p.add("delete " + brush);
    };
    auto selectFont = [&](const LOGFONTW& f) {
        if (inMetafile.insert(fontName(f)).second) p.add(describe(f));
        p.set("font", fontName(f));
    };
    auto text = [&](const std::u16string& s, long left, long top, long right, long bottom) {
        if (!s.empty())  // an empty text draws nothing
            p.add("text " + quoted(s.c_str(), s.size()) + " clipped to " + box(left, top, right, bottom));
    };

    fill(client.left, client.top, client.right, client.bottom, BACKGROUND);
    p.set("background mode", "TRANSPARENT");
    const std::string fontBefore = p.state["font"];
    selectFont(statusFont);
    p.set("text colour", hex(STATUS));
    text(gStatus, 16, 12, 540, 40);

    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 8; ++c) {
            const int row = gFlipped ? 7 - r : r, file = gFlipped ? 7 - c : c, s = row * 8 + file;
            const long left = 16 + 64 * c, top = 46 + 64 * r, right = left + 64, bottom = top + 64;
            COLORREF color = (row + file) % 2 == 0 ? LIGHT : DARK;
            if (s == gLastFrom || s == gLastTo) color = LAST_MOVE;
            if (s == gSelected) color = SELECTED;
            fill(left, top, right, bottom, color);

            if (gSelected >= 0 && std::any_of(gLegal.begin(), gLegal.end(),
                                              [&](const Move& m) { return m.from == gSelected && m.to == s; })) {
                const std::string marker = "brush " + hex(MARKER), brushBefore = p.state["brush"];
                p.add("create " + marker + " solid");
                p.set("brush", marker);
                p.add("ellipse in " + box(left + 22, top + 22, right - 22 - 1, bottom - 22 - 1) + " inclusive");
                p.set("brush", brushBefore);
                p.add("delete " + marker);
            }

            const int piece = gPos.board[s];
            if (piece == EMPTY) continue;
            // U+2654..U+2659 White king..pawn, U+265A..U+265F Black king..pawn.
            const std::u16string glyph(1, static_cast<char16_t>(piece > 0 ? 0x265A - piece : 0x2660 + piece));
            selectFont(pieceFont);
            if (piece < 0) {
                p.set("text colour", hex(BLACK_PIECE));
                text(glyph, left, top, right, bottom);
            } else {
                p.set("text colour", hex(SHADOW));
                text(glyph, left + 1, top + 1, right + 1, bottom + 1);
                p.set("text colour", hex(WHITE_PIECE));
                text(glyph, left, top, right, bottom);
            }
        }
    }

    p.set("font", fontBefore);
    for (const LOGFONTW* f : {&pieceFont, &statusFont})
        if (inMetafile.count(fontName(*f))) p.add("delete " + fontName(*f));
    return p;
}

// The first step where the recorded paint leaves the expected one.
void expectSamePaint(const Steps& want, const Steps& got) {
    const size_t n = std::max(want.steps.size(), got.steps.size());
    for (size_t i = 0; i < n; ++i) {
        if (i < want.steps.size() && i < got.steps.size() && want.steps[i] == got.steps[i]) continue;
        ADD_FAILURE() << "the paint differs at step " << i
                      << (i < got.steps.size() ? " (metafile record " + std::to_string(got.records[i]) + ")" : "")
                      << ", after: " << (i > 0 ? want.steps[i - 1] : "(its start)")
                      << "\n  expected: " << (i < want.steps.size() ? want.steps[i] : "(the end of the paint)")
                      << "\n  recorded: " << (i < got.steps.size() ? got.steps[i] : "(the end of the metafile)");
        return;
    }
}

// A game state: a position as FEN, or the initial position when null.
struct Scene {
    const char* name;
    const char* fen;
    bool flipped;
    int selected, lastFrom, lastTo;
    const char16_t* status;  // null: a text far wider than the status line
};

// The king on e1 castles both ways (markers on g1 and c1 among its five
// steps); the pawn on b7 promotes on b8 and by capturing on a8 and c8,
// where the markers lie under the Black pieces.
constexpr const char* CASTLE_AND_PROMOTE = "r1n1k3/1P6/8/8/8/8/8/R3K2R w KQ - 0 1";
// The corner squares a8 (square 0) and h1 (square 63): a rook on a8 with its
// fourteen destinations, the king on h1 with its three.
constexpr const char* CORNERS = "R7/8/8/8/8/8/8/2k4K w - - 0 1";
constexpr const char* AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* AFTER_E4_E5 = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1";

const Scene SCENES[] = {
    {"initial position", nullptr, false, -1, -1, -1, TEXT_START},
    {"flipped, g1 selected", nullptr, true, SQ_G1, -1, -1, TEXT_START},
    {"castling king selected", CASTLE_AND_PROMOTE, false, SQ_E1, -1, -1, TEXT_YOUR_MOVE},
    {"promoting pawn selected", CASTLE_AND_PROMOTE, false, 9, -1, -1, TEXT_YOUR_MOVE},
    {"rook on a8 selected", CORNERS, false, SQ_A8, -1, -1, TEXT_YOUR_MOVE},
    {"flipped, king on h1 selected", CORNERS, true, SQ_H1, -1, -1, TEXT_YOUR_MOVE},
    {"last move e7-e5", AFTER_E4_E5, false, -1, 12, 28, TEXT_YOUR_MOVE},
    {"e4 selected, last move e2-e4", AFTER_E4, false, 36, 52, 36, TEXT_THINKING},
    {"empty status", nullptr, false, -1, -1, -1, u""},
    {"status too long for its line", nullptr, true, -1, 12, 28, nullptr},
};

void setUp(const Scene& s) {
    if (s.fen)
        gPos = fenPos(s.fen);
    else
        initPos(gPos);
    gLegal = genLegal(gPos);
    gStatus = s.status ? GameText(s.status) : GameText(70, u'W');
    gGameOver = false;
    gFlipped = s.flipped;
    gSelected = s.selected;
    gLastFrom = s.lastFrom;
    gLastTo = s.lastTo;
}

TEST(PaintRecord, RecordsThePaintOfTheGameVariablesCallByCall) {
    const RECT client = {0, 0, 764, 610};
    for (const Scene& s : SCENES) {
        SCOPED_TRACE(s.name);
        setUp(s);
        HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(dc, nullptr);
        paintWindow(dc, client);
        HENHMETAFILE metafile = CloseEnhMetaFile(dc);
        ASSERT_NE(metafile, nullptr);
        expectSamePaint(expected(client), recorded(metafile));
        DeleteEnhMetaFile(metafile);
    }
}

}  // namespace
