// random_boards_test.cpp: the rules core and the bot on hostile boards. Each
// test walks the same seeded stream of random boards (random_board.h) and
// checks what must hold for any board content: no crash, the generator's
// list equal to the literal reference and sound move by move, applyMove
// pure, the attack test equal to a piece-by-piece reading, the evaluation
// and the generator symmetric between the colours, the search equal to the
// reference search.
//
// VELKARIS_PROPERTY_BOARDS (default 4000) and VELKARIS_PROPERTY_SEED
// (default 1) choose the stream; a failure names the board number and the
// board, so any failing case can be replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "bot/bot.h"
#include "bot/score.h"
#include "core/rules.h"
#include "reference/rules.h"
#include "tests/property/random_board.h"

namespace {

long envOr(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end && *end == '\0' && n > 0 ? n : fallback;
}

int boardCount() { return static_cast<int>(envOr("VELKARIS_PROPERTY_BOARDS", 4000)); }
std::uint64_t boardSeed() { return static_cast<std::uint64_t>(envOr("VELKARIS_PROPERTY_SEED", 1)); }

std::string where(int index, const Pos& p) { return "board #" + std::to_string(index) + ": " + describe(p); }

int colourOf(int code) { return code > 0 ? WHITE : code < 0 ? BLACK : 0; }

// attacksFrom returns true when the piece on from attacks sq, read from the
// piece's side: its capture pattern, and for a slider an empty path.
bool attacksFrom(const Pos& p, int from, int sq) {
    const int code = p.board[from], side = colourOf(code), type = std::abs(code);
    const int dr = rowOf(sq) - rowOf(from), dc = colOf(sq) - colOf(from);
    const int adr = std::abs(dr), adc = std::abs(dc);
    if (from == sq || code == EMPTY) return false;
    switch (type) {
    case PAWN: return dr == -side && adc == 1;
    case KNIGHT: return (adr == 1 && adc == 2) || (adr == 2 && adc == 1);
    case KING: return std::max(adr, adc) == 1;
    default: break;
    }
    const bool line = dr == 0 || dc == 0, diagonal = adr == adc;
    if (!(line && (type == ROOK || type == QUEEN)) && !(diagonal && (type == BISHOP || type == QUEEN))) return false;
    const int sr = (dr > 0) - (dr < 0), sc = (dc > 0) - (dc < 0);
    for (int r = rowOf(from) + sr, c = colOf(from) + sc; squareAt(r, c) != sq; r += sr, c += sc)
        if (p.board[squareAt(r, c)] != EMPTY) return false;
    return true;
}

bool attackedByAnyPiece(const Pos& p, int sq, int bySide) {
    for (int from = 0; from < 64; ++from)
        if (colourOf(p.board[from]) == bySide && attacksFrom(p, from, sq)) return true;
    return false;
}

using MoveKey = std::tuple<int, int, int>;

std::vector<MoveKey> sortedKeys(const MoveList& list, bool mirrored) {
    std::vector<MoveKey> keys;
    for (const Move& m : list) keys.emplace_back(mirrored ? m.from ^ 56 : m.from, mirrored ? m.to ^ 56 : m.to, m.promo);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The squares a move may change: its two ends and, for a king's two-square
// step onto a castling square, that side's rook squares.
bool mayChange(const Pos& p, const Move& m, int sq) {
    if (sq == m.from || sq == m.to) return true;
    if (std::abs(p.board[m.from]) != KING || std::abs(m.to - m.from) != 2) return false;
    switch (m.to) {
    case SQ_G1: return sq == SQ_H1 || sq == SQ_F1;
    case SQ_C1: return sq == SQ_A1 || sq == SQ_D1;
    case SQ_G8: return sq == SQ_H8 || sq == SQ_F8;
    case SQ_C8: return sq == SQ_A8 || sq == SQ_D8;
    default: return false;
    }
}

// checkApply checks applyMove for one move that meets its preconditions:
// the argument stays as it was, the turn passes, castling bits are only
// cleared, and no square outside the move's reach changes.
void checkApply(const Pos& p, const Move& m, const std::string& ctx) {
    const Pos before = p;
    const Pos q = applyMove(p, m);
    ASSERT_EQ(p, before) << ctx;
    EXPECT_EQ(q.side, -p.side) << ctx;
    EXPECT_EQ(q.castle & ~p.castle, 0) << ctx << " castle " << int(p.castle) << " -> " << int(q.castle);
    EXPECT_EQ(q.board[m.from], EMPTY) << ctx;
    EXPECT_EQ(q.board[m.to], m.promo ? m.promo * p.side : p.board[m.from]) << ctx;
    for (int sq = 0; sq < 64; ++sq)
        if (!mayChange(p, m, sq)) {
            EXPECT_EQ(q.board[sq], p.board[sq]) << ctx << " square " << sq;
        }
}

}  // namespace

// genLegal against the reference (and countLegal and hasLegalMove against
// its list), then each entry on its own: a piece of the
// mover on its origin, no repeated (origin, destination), promotion only to
// a queen on the last row, the mover's king present and safe afterwards.
TEST(RandomBoards, LegalMovesMatchTheReferenceAndAreSound) {
    const int n = boardCount();
    long moves = 0, overInline = 0, withoutMoves = 0;
    int most = 0;
    for (int i = 0; i < n; ++i) {
        const Pos p = randomBoard(boardSeed(), i);
        const Pos before = p;
        const MoveList list = genLegal(p);
        const std::string ctx = where(i, p);
        ASSERT_EQ(p, before) << ctx;
        ASSERT_EQ(list, referenceGenLegal(p)) << ctx;
        EXPECT_EQ(hasLegalMove(p), !list.empty()) << ctx;
        EXPECT_EQ(countLegal(p), list.size()) << ctx;

        std::vector<int> seen;
        for (const Move& m : list) {
            const std::string mctx = ctx + " move " + std::to_string(m.from) + "-" + std::to_string(m.to);
            ASSERT_TRUE(m.from >= 0 && m.from < 64 && m.to >= 0 && m.to < 64 && m.from != m.to) << mctx;
            ASSERT_EQ(colourOf(p.board[m.from]), p.side) << mctx;
            ASSERT_NE(colourOf(p.board[m.to]), p.side) << mctx;
            const int lastRow = p.side == WHITE ? 0 : 7;
            const bool promotes = std::abs(p.board[m.from]) == PAWN && rowOf(m.to) == lastRow;
            EXPECT_EQ(m.promo, promotes ? QUEEN : 0) << mctx;
            seen.push_back(m.from * 64 + m.to);

            checkApply(p, m, mctx);
            const Pos q = applyMove(p, m);
            const int k = findKing(q, p.side);
            ASSERT_GE(k, 0) << mctx;
            EXPECT_FALSE(isAttacked(q, k, -p.side)) << mctx;
        }
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end())
            << ctx << " repeats an origin and destination";
        if (findKing(p, p.side) < 0) {
            EXPECT_TRUE(list.empty()) << ctx << " a side without a king has no move";
        }

        moves += list.size();
        most = std::max(most, list.size());
        overInline += list.size() > MoveList::INLINE_MOVES;
        withoutMoves += list.empty();
    }
    std::printf(
        "random boards: %d (seed %llu), legal moves checked: %ld, most on one board: %d, "
        "boards over %d moves: %ld, boards without a move: %ld\n",
        n, static_cast<unsigned long long>(boardSeed()), moves, most, MoveList::INLINE_MOVES, overInline, withoutMoves);
    // The stream must reach the heap-grown lists and the empty ones, or the
    // test above proves less than it claims.
    EXPECT_GT(overInline, 0);
    EXPECT_GT(withoutMoves, 0);
}

// applyMove on arbitrary moves that meet its preconditions, legal or not:
// any piece of the mover to any other square, with and without promotion,
// and the king's two-square steps that castle or merely look like it.
TEST(RandomBoards, ApplyMoveIsPureForAnyMoveOfTheMover) {
    const int n = boardCount();
    Rng rng{boardSeed() ^ 0xA5A5A5A5ull};
    long tried = 0;
    for (int i = 0; i < n; ++i) {
        Pos p = randomBoard(boardSeed(), i);
        std::vector<int> own;
        for (int sq = 0; sq < 64; ++sq)
            if (colourOf(p.board[sq]) == p.side) own.push_back(sq);
        if (own.empty()) continue;
        for (int k = 0; k < 8; ++k) {
            const int from = own[rng.below(static_cast<int>(own.size()))];
            int to = rng.below(63);
            to += to >= from;
            const Move m{from, to, rng.chance(20) ? QUEEN : 0};
            checkApply(p, m, where(i, p) + " move " + std::to_string(from) + "-" + std::to_string(to));
            ++tried;
        }
        // A king on a castling square's neighbour two files away.
        for (const int to : {SQ_G1, SQ_C1, SQ_G8, SQ_C8}) {
            Pos k = p;
            const int from = to == SQ_G1 || to == SQ_G8 ? to - 2 : to + 2;
            k.board[from] = static_cast<std::int8_t>(KING * p.side);
            checkApply(k, Move{from, to, 0},
                       where(i, k) + " king step " + std::to_string(from) + "-" + std::to_string(to));
            ++tried;
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
    std::printf("applyMove: %ld moves on %d random boards\n", tried, n);
}

// The search's carried score: evaluate(p) + moveDelta(p, m) is evaluate of
// the child for every legal move and for arbitrary moves of the mover,
// among them king steps onto g1, c1, g8 and c8 from either side (a king on
// a1 or a8 is its own rook's corner) over whatever the rook squares hold.
TEST(RandomBoards, CarriedScoreIsTheChildsEvaluation) {
    const int n = boardCount();
    Rng rng{boardSeed() ^ 0x3C3C3C3Cull};
    long tried = 0;
    const auto check = [&](const Pos& p, const Move& m, int i) {
        ASSERT_EQ(evaluate(p) + botscore::moveDelta(p, m), evaluate(applyMove(p, m)))
            << where(i, p) << " move " << m.from << "-" << m.to << " promo " << m.promo;
        ++tried;
    };
    for (int i = 0; i < n; ++i) {
        const Pos p = randomBoard(boardSeed(), i);
        for (const Move& m : genLegal(p)) check(p, m, i);
        std::vector<int> own;
        for (int sq = 0; sq < 64; ++sq)
            if (colourOf(p.board[sq]) == p.side) own.push_back(sq);
        for (int k = 0; k < 8 && !own.empty(); ++k) {
            const int from = own[rng.below(static_cast<int>(own.size()))];
            int to = rng.below(63);
            to += to >= from;
            check(p, Move{from, to, rng.chance(20) ? QUEEN : 0}, i);
        }
        for (const int to : {SQ_G1, SQ_C1, SQ_G8, SQ_C8})
            for (const int from : {to - 2, to + 2}) {
                if (from < 0 || from > 63) continue;
                Pos k = p;
                k.board[from] = static_cast<std::int8_t>(KING * p.side);
                check(k, Move{from, to, 0}, i);
            }
        if (::testing::Test::HasFatalFailure()) return;
    }
    std::printf("carried score: %ld moves on %d random boards\n", tried, n);
}

// isAttacked against the piece-by-piece reading for every square and both
// sides; the answer depends neither on the side to move, nor on the rights,
// nor on what stands on the square itself.
TEST(RandomBoards, AttackTestMatchesAPieceByPieceReading) {
    const int n = boardCount();
    Rng rng{boardSeed() ^ 0x5A5A5A5Aull};
    for (int i = 0; i < n; ++i) {
        const Pos p = randomBoard(boardSeed(), i);
        Pos other = p;
        other.side = -p.side;
        other.castle = static_cast<std::uint8_t>(p.castle ^ 15);
        for (int sq = 0; sq < 64; ++sq)
            for (const int by : {WHITE, BLACK}) {
                const bool hit = isAttacked(p, sq, by);
                ASSERT_EQ(hit, attackedByAnyPiece(p, sq, by)) << where(i, p) << " square " << sq << " by " << by;
                ASSERT_EQ(hit, isAttacked(other, sq, by)) << where(i, p) << " square " << sq;
                Pos changed = p;
                changed.board[sq] = static_cast<std::int8_t>(rng.below(13) - 6);
                ASSERT_EQ(hit, isAttacked(changed, sq, by)) << where(i, p) << " square " << sq << " content";
            }
    }
}

// The colour-swapped mirror board: the evaluation is negated and every
// attack answer mirrors; with at most one king a side (the king scan takes
// the first in index order, which mirroring changes) the legal moves are
// the mirrored ones.
TEST(RandomBoards, MirrorBoardSwapsTheColours) {
    const int n = boardCount();
    int compared = 0;
    for (int i = 0; i < n; ++i) {
        const Pos p = randomBoard(boardSeed(), i);
        const Pos m = mirrorBoard(p);
        ASSERT_EQ(mirrorBoard(m), p);
        ASSERT_EQ(evaluate(m), -evaluate(p)) << where(i, p);
        Pos turned = p;
        turned.side = -p.side;
        turned.castle = static_cast<std::uint8_t>(p.castle ^ 15);
        ASSERT_EQ(evaluate(turned), evaluate(p)) << where(i, p) << " side and rights changed the score";
        if (std::count(p.board, p.board + 64, KING) <= 1 && std::count(p.board, p.board + 64, -KING) <= 1) {
            ASSERT_EQ(sortedKeys(genLegal(m), false), sortedKeys(genLegal(p), true)) << where(i, p);
            ++compared;
        }
        for (int sq = 0; sq < 64; ++sq)
            for (const int by : {WHITE, BLACK})
                ASSERT_EQ(isAttacked(m, sq ^ 56, -by), isAttacked(p, sq, by)) << where(i, p) << " square " << sq;
    }
    EXPECT_GT(compared, n / 2);
}

// alphabeta equals the reference search, with the full window and with a
// closed one: at depth 0 on every board, at depth 1 on every 4th and at
// depth 2 on every 64th; the bot's choice (Black to move: the board or its
// mirror) is an entry of the list and the reference's choice, at levels 0
// and 1 on every 4th board and at level 2 on every 64th. Boards with huge
// lists are left to the shallow searches, which is where they cost least.
TEST(RandomBoards, SearchAndBotChoiceMatchTheReference) {
    const int n = boardCount();
    long searches = 0, choices = 0;
    for (int i = 0; i < n; ++i) {
        const Pos p = randomBoard(boardSeed(), i);
        const std::string ctx = where(i, p);
        const int width = genLegal(p).size();
        const int maxDepth = i % 64 == 0 && width <= 40 ? 2 : i % 4 == 0 ? 1 : 0;
        for (int depth = 0; depth <= maxDepth; ++depth) {
            ASSERT_EQ(alphabeta(p, depth, -INF, INF), referenceAlphabeta(p, depth, -INF, INF))
                << ctx << " depth " << depth;
            ASSERT_EQ(alphabeta(p, depth, 0, 0), referenceAlphabeta(p, depth, 0, 0)) << ctx << " depth " << depth;
            searches += 2;
        }
        if (i % 4 != 0) continue;

        const Pos b = p.side == BLACK ? p : mirrorBoard(p);
        const MoveList list = genLegal(b);
        if (list.empty() || list.size() > 40) continue;  // the choice needs a move; wide lists only cost time
        const int maxLevel = i % 64 == 0 && list.size() <= 25 ? 2 : 1;
        for (int level = 0; level <= maxLevel; ++level) {
            std::srand(static_cast<unsigned>(i));
            const int draws[2] = {std::rand(), std::rand()};
            std::srand(static_cast<unsigned>(i));
            const Move got = chooseBotMove(b, level);
            ASSERT_NE(list.find(got.from, got.to), nullptr) << where(i, b) << " level " << level;
            ASSERT_EQ(got, referenceChooseBotMove(b, level, draws)) << where(i, b) << " level " << level;
            ++choices;
        }
    }
    std::printf("search: %ld alphabeta calls and %ld bot choices on %d random boards\n", searches, choices, n);
}

// MoveList past its inline storage: a queen swarm's list, copied, moved and
// assigned in every direction between heap-grown and inline lists, keeps its
// entries in order.
TEST(RandomBoards, HeapGrownMoveListsKeepTheirOrder) {
    int checked = 0;
    for (int i = 0; checked < 40 && i < 4000; ++i) {
        if (i % KIND_COUNT != KIND_QUEENS) continue;
        const Pos p = randomBoard(boardSeed(), i);
        const MoveList big = genLegal(p);
        if (big.size() <= MoveList::INLINE_MOVES) continue;
        ++checked;
        const MoveList small = genLegal(randomBoard(boardSeed(), i + 1));
        ASSERT_LE(small.size(), MoveList::INLINE_MOVES);

        MoveList copy(big);
        EXPECT_EQ(copy, big);
        MoveList a = small;
        a = big;  // inline -> heap
        EXPECT_EQ(a, big);
        a = small;  // heap -> inline content
        EXPECT_EQ(a, small);
        a = big;
        const MoveList& self = a;
        a = self;
        EXPECT_EQ(a, big);
        MoveList moved(std::move(a));
        EXPECT_EQ(moved, big);
        EXPECT_TRUE(a.empty());
        a.push_back(big[0]);  // a moved-from list is usable again
        EXPECT_EQ(a.size(), 1);
        MoveList target = big;
        target = std::move(moved);
        EXPECT_EQ(target, big);
        target = MoveList(small);
        EXPECT_EQ(target, small);
        for (const Move& m : big) target.push_back(m);  // grows again from inline
        ASSERT_EQ(target.size(), small.size() + big.size());
        for (int k = 0; k < big.size(); ++k) ASSERT_EQ(target[small.size() + k], big[k]);
    }
    EXPECT_GE(checked, 20) << "too few boards over the inline size";
}
