// notation.cpp: square names, long algebraic moves and FEN.
#include "engine/notation.h"

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// FEN piece letters, indexed by piece type; White in capitals.
constexpr char PIECE_LETTER[7] = {'.', 'p', 'n', 'b', 'r', 'q', 'k'};

// pieceCode returns the piece code of a FEN letter, or 0 for any other byte.
int pieceCode(char ch) {
    // The loop starts at PAWN, so the '.' in slot 0 never matches and falls through to EMPTY.
    // Lower case gives the negative code: 'n' is -KNIGHT, 'N' is KNIGHT.
    for (int t = PAWN; t <= KING; ++t) {
        if (ch == PIECE_LETTER[t]) return -t;
        if (ch == PIECE_LETTER[t] - 'a' + 'A') return t;
    }
    return EMPTY;
}

bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f'; }

bool allDigits(std::string_view s) {
    // Without this test an empty string would pass, as the loop would find nothing wrong. Nothing
    // is converted to a number, so a long counter cannot overflow.
    if (s.empty()) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// readPlacement fills board from the placement field; false with error set
// when the field does not describe eight ranks of eight files.
bool readPlacement(std::string_view field, std::int8_t board[64], std::string& error) {
    std::vector<std::string_view> ranks;
    std::size_t start = 0;
    // The extra pass at i == field.size() acts as a closing slash, so the last rank is pushed too.
    // A trailing slash therefore adds an empty rank, which the count below rejects.
    for (std::size_t i = 0; i <= field.size(); ++i) {
        if (i == field.size() || field[i] == '/') {
            ranks.push_back(field.substr(start, i - start));
            start = i + 1;
        }
    }
    if (ranks.size() != 8) {
        error = "FEN piece placement has " + std::to_string(ranks.size()) + (ranks.size() == 1 ? " rank" : " ranks") +
                ", expected 8";
        return false;
    }
    for (int row = 0; row < 8; ++row) {
        const std::string_view rank = ranks[static_cast<std::size_t>(row)];
        const std::string name = "FEN rank " + std::to_string(8 - row) + " " + quotedText(rank);
        // Count the files first, so that an overlong rank writes nothing.
        long files = 0;
        for (char ch : rank) {
            // A 9 is let through here so that the message speaks of too many files, not of an
            // unknown letter. The total is then at least 9 and fails the test for 8.
            if (ch >= '1' && ch <= '9') {
                files += ch - '0';
            } else if (ch == '0') {
                error = name + " has an empty-square count of 0";
                return false;
            } else if (pieceCode(ch) != EMPTY) {
                files += 1;
            } else {
                error = name + " has the unknown piece letter " + quotedText(std::string_view(&ch, 1));
                return false;
            }
        }
        if (files != 8) {
            error = name + " covers " + std::to_string(files) + (files == 1 ? " file" : " files") + ", expected 8";
            return false;
        }
        // The first pass proved that the rank adds up to exactly 8, so col++ never runs past
        // column 7 and a 9 cannot get this far.
        int col = 0;
        for (char ch : rank) {
            if (ch >= '1' && ch <= '8') {
                for (int k = 0; k < ch - '0'; ++k) board[squareAt(row, col++)] = EMPTY;
            } else {
                board[squareAt(row, col++)] = static_cast<std::int8_t>(pieceCode(ch));
            }
        }
    }
    return true;
}

// readCastling turns the castling field into its bits; false with error set
// on an unknown or repeated letter or a '-' mixed with letters.
bool readCastling(std::string_view field, std::uint8_t& bits, std::string& error) {
    bits = 0;
    if (field == "-") return true;
    const std::string name = "FEN castling field " + quotedText(field);
    static constexpr char letters[4] = {'K', 'Q', 'k', 'q'};
    static constexpr std::uint8_t values[4] = {CASTLE_WK, CASTLE_WQ, CASTLE_BK, CASTLE_BQ};
    for (char ch : field) {
        if (ch == '-') {
            error = name + " mixes '-' with letters";
            return false;
        }
        // letters has no terminating zero, so the search is given its length, 4. The offset of the
        // hit picks the bit: 'k' is at offset 2, giving CASTLE_BK.
        const char* hit = static_cast<const char*>(std::memchr(letters, ch, 4));
        if (!hit) {
            error = name + " has the unknown letter " + quotedText(std::string_view(&ch, 1)) + " (expected - or KQkq)";
            return false;
        }
        const std::uint8_t bit = values[hit - letters];
        if (bits & bit) {
            error = name + " repeats the letter " + quotedText(std::string_view(&ch, 1));
            return false;
        }
        bits = static_cast<std::uint8_t>(bits | bit);
    }
    return true;
}

}  // namespace

// sq must be in 0..63, as nothing is checked here. Rows count down from rank 8: square 36 is row
// 4, column 4, so "e4".
std::string squareName(int sq) {
    std::string s(2, ' ');
    s[0] = static_cast<char>('a' + colOf(sq));
    s[1] = static_cast<char>('8' - rowOf(sq));
    return s;
}

int parseSquare(std::string_view name) {
    if (name.size() != 2) return -1;
    // A wrong character needs no test of its own, because it lands off the board: 'i' gives column
    // 8 and '9' gives row -1, and onBoard refuses both.
    const int col = name[0] - 'a', row = '8' - name[1];
    return onBoard(row, col) ? squareAt(row, col) : -1;
}

std::string moveText(const Move& m) {
    std::string s = squareName(m.from) + squareName(m.to);
    // The range test also keeps the index inside PIECE_LETTER. promo is a type without a colour
    // sign, so both sides get the lower-case letter.
    if (m.promo > 0 && m.promo < KING) s += PIECE_LETTER[m.promo];
    return s;
}

std::string movesText(const MoveList& list) {
    std::string s;
    for (const Move& m : list) {
        if (!s.empty()) s += ' ';
        s += moveText(m);
    }
    return s;
}

bool parseMove(std::string_view text, Move& m) {
    if (text.size() != 4 && text.size() != 5) return false;
    const int from = parseSquare(text.substr(0, 2)), to = parseSquare(text.substr(2, 2));
    if (from < 0 || to < 0) return false;
    int promo = 0;
    if (text.size() == 5) {
        // Lower-case letters come back negative and unknown bytes as 0, so code >= 0 turns away
        // both capitals and junk. For 'q' the code is -QUEEN, and promo becomes QUEEN.
        const int code = pieceCode(text[4]);
        if (code >= 0 || code == -PAWN || code == -KING) return false;  // lower-case n, b, r or q only
        promo = -code;
    }
    // Only the form has been checked: "e2e2" is accepted too, so whether the move is legal is for
    // the caller to find out.
    m = {from, to, promo};
    return true;
}

bool readFen(std::string_view fen, Pos& pos, std::string& error) {
    const std::vector<std::string_view> f = splitFields(fen);
    if (f.empty()) {
        error = "FEN is empty";
        return false;
    }
    // Everything is read into p, because readPlacement and readCastling may have written part of
    // their result when they fail. pos is assigned only after the last check.
    Pos p{};
    if (!readPlacement(f[0], p.board, error)) return false;

    if (f.size() < 2) {
        error = "FEN has no side to move (expected w or b)";
        return false;
    }
    if (f[1] == "w") {
        p.side = WHITE;
    } else if (f[1] == "b") {
        p.side = BLACK;
    } else {
        error = "FEN side to move " + quotedText(f[1]) + " is neither w nor b";
        return false;
    }

    if (f.size() < 3) {
        error = "FEN has no castling field (expected - or letters of KQkq)";
        return false;
    }
    if (!readCastling(f[2], p.castle, error)) return false;

    // The en-passant field and the counters: checked for form, then ignored.
    if (f.size() > 3 && f[3] != "-" && parseSquare(f[3]) < 0) {
        error = "FEN en-passant field " + quotedText(f[3]) + " is neither - nor a square";
        return false;
    }
    if (f.size() > 4 && !allDigits(f[4])) {
        error = "FEN half-move counter " + quotedText(f[4]) + " is not a number";
        return false;
    }
    if (f.size() > 5 && !allDigits(f[5])) {
        error = "FEN move number " + quotedText(f[5]) + " is not a number";
        return false;
    }
    if (f.size() > 6) {
        error = "FEN has unexpected text after its six fields: " + quotedText(f[6]);
        return false;
    }
    pos = p;
    return true;
}

std::string writeFen(const Pos& pos) {
    std::string s;
    for (int row = 0; row < 8; ++row) {
        // empty counts the run of empty squares not yet written. It is flushed before a piece and
        // at the end of the row, so a run never crosses ranks: a lone black king in column 4 gives
        // "4k3".
        int empty = 0;
        for (int col = 0; col < 8; ++col) {
            const int code = pos.board[squareAt(row, col)];
            if (code == EMPTY) {
                ++empty;
                continue;
            }
            if (empty) s += static_cast<char>('0' + empty);
            empty = 0;
            const char letter = PIECE_LETTER[code < 0 ? -code : code];
            s += code > 0 ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
        if (empty) s += static_cast<char>('0' + empty);
        if (row < 7) s += '/';
    }
    s += pos.side == WHITE ? " w " : " b ";
    static constexpr char letters[4] = {'K', 'Q', 'k', 'q'};
    const std::size_t before = s.size();
    // Bit i belongs to letters[i], the same pairing that readCastling uses: castle 9 is bits 1 and
    // 8, written "Kq".
    for (int i = 0; i < 4; ++i)
        if (pos.castle & (1 << i)) s += letters[i];
    // The '-' keeps the field from being empty. Without it splitFields would drop the gap and
    // readFen would take the next field for the castling rights.
    if (s.size() == before) s += '-';
    s += " - 0 1";
    return s;
}

std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        // Trailing blanks leave i equal to start, so no empty field is ever stored. The fields are
        // views into text and are valid only as long as its characters are.
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

Pos fenPos(std::string_view fen) {
    Pos p{};
    std::string error;
    if (!readFen(fen, p, error)) throw std::invalid_argument(error);
    return p;
}

std::string quotedText(std::string_view text) { return "'" + shownText(text) + "'"; }

std::string shownText(std::string_view text) {
    static constexpr std::size_t LIMIT = 40;  // keeps a message on one line
    static constexpr char hex[] = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length is tested before each byte, so an escape may overshoot: 39 characters plus
        // "\x0a" make 43, and "..." brings the longest result to 46. A text of exactly 40
        // printable characters other than backslashes is shown whole.
        if (s.size() >= LIMIT) {
            s += "...";
            break;
        }
        // Where char is signed, a byte from 0x80 up would be negative and ch >> 4 would index
        // before hex.
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        // The backslash is escaped as well, as \x5c, so a backslash in the result always starts an
        // escape.
        if (ch >= 0x20 && ch < 0x7f && ch != '\\') {
            s += static_cast<char>(ch);
        } else {
            s += "\\x";
            s += hex[ch >> 4];
            s += hex[ch & 15];
        }
    }
    return s;
}
