// movegen_test.cpp: genLegal's list, entry for entry, on positions that fix
// its order and its rules; and genLegal against the literal reference on
// every node of some move trees.
#include <gtest/gtest.h>

#include <functional>

#include "core/rules.h"
#include "engine/notation.h"
#include "reference/rules.h"

namespace {

struct OrderCase {
    const char* fen;
    const char* moves;  // the whole list, in order
};

const OrderCase CASES[] = {
    // The initial position: pawns from a2 to h2, then the knights.
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
     "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 b1a3 b1c3 g1f3 g1h3"},
    // Black's list starts on rank 8: knights first.
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq",
     "b8a6 b8c6 g8f6 g8h6 a7a6 a7a5 b7b6 b7b5 c7c6 c7c5 d7d6 d7d5 e7e6 e7e5 f7f6 f7f5 g7g6 g7g5 h7h6 h7h5"},
    // Castling comes after the king's steps, king side first.
    {"4k3/8/8/8/8/8/PPPPPPPP/R3K2R w KQkq",
     "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
     "a1b1 a1c1 a1d1 e1d1 e1f1 e1g1 e1c1 h1g1 h1f1"},
    // CASTLE_WK only.
    {"4k3/8/8/8/8/8/PPPPPPPP/R3K2R w K",
     "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
     "a1b1 a1c1 a1d1 e1d1 e1f1 e1g1 h1g1 h1f1"},
    // f1 attacked: neither e1f1 nor e1g1 (nor e1f2).
    {"4kr2/8/8/8/8/8/PPPPP1PP/R3K2R w KQkq",
     "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 g2g3 g2g4 h2h3 h2h4 "
     "a1b1 a1c1 a1d1 e1d1 e1c1 h1g1 h1f1"},
    // b1 attacked is no bar to castling queen side.
    {"1r2k3/8/8/8/8/8/P1PPPPPP/R3K2R w KQkq",
     "a2a3 a2a4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
     "a1b1 a1c1 a1d1 e1d1 e1f1 e1g1 e1c1 h1g1 h1f1"},
    // c1 attacked: no e1c1, while d1 stays open.
    {"2r1k3/8/8/8/8/8/PP1PPPPP/R3K2R w KQkq",
     "a2a3 a2a4 b2b3 b2b4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
     "a1b1 a1c1 a1d1 e1d1 e1f1 e1g1 h1g1 h1f1"},
    // g1 attacked: e1f1 stays, e1g1 goes; the rook may still go to g1.
    {"4k1r1/8/8/8/8/8/PPPPPP1P/R3K2R w KQkq",
     "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 h2h3 h2h4 "
     "a1b1 a1c1 a1d1 e1d1 e1f1 e1c1 h1g1 h1f1"},
    // A knight on b1: no e1c1, and its moves come before the king's.
    {"4k3/8/8/8/8/8/PPPPPPPP/RN2K2R w KQkq",
     "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
     "b1a3 b1c3 e1d1 e1f1 e1g1 h1g1 h1f1"},
    // An enemy piece on b1 bars castling too; the rook may take it.
    {"4k3/8/8/8/8/8/PPPPPPPP/Rn2K2R w KQkq",
     "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
     "a1b1 e1d1 e1f1 e1g1 h1g1 h1f1"},
    // In check: no castling although both rights are set.
    {"k3r3/8/8/8/8/8/PPPP1PPP/R3K2R w KQkq", "e1d1 e1f1"},
    // No rook on h1, rights still set: no e1g1.
    {"4k3/8/8/8/8/8/PPPPPPPP/R3K3 w KQkq",
     "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
     "a1b1 a1c1 a1d1 e1d1 e1f1 e1c1"},
    // Only a White rook on h1 is White's castling rook.
    {"4k3/8/8/8/8/8/PPPPPPPP/R3K2Q w KQkq",
     "a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 h2h4 "
     "a1b1 a1c1 a1d1 e1d1 e1f1 e1c1 h1g1 h1f1"},
    // A king off e1 never castles, whatever the rights say.
    {"4k3/8/8/8/8/8/8/R2K3R w KQkq",
     "a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 a1b1 a1c1 d1c2 d1d2 d1e2 d1c1 d1e1 "
     "h1h2 h1h3 h1h4 h1h5 h1h6 h1h7 h1h8 h1g1 h1f1 h1e1"},
    // Black's mirror: rank 8 first, king side before queen side.
    {"r3k2r/pppppppp/8/8/8/8/8/4K3 b KQkq",
     "a8b8 a8c8 a8d8 e8d8 e8f8 e8g8 e8c8 h8g8 h8f8 "
     "a7a6 a7a5 b7b6 b7b5 c7c6 c7c5 d7d6 d7d5 e7e6 e7e5 f7f6 f7f5 g7g6 g7g5 h7h6 h7h5"},
    // Promotion: one entry per destination, push before capture.
    {"1r2k3/P7/8/8/8/8/8/4K3 w -", "a7a8q a7b8q e1d2 e1e2 e1f2 e1d1 e1f1"},
    {"4k3/8/8/8/8/7K/p7/1R6 b -", "e8d8 e8f8 e8d7 e8e7 e8f7 a2a1q a2b1q"},
    // Push, capture toward file a, capture toward file h.
    {"4k3/8/8/8/8/8/1p6/R1R1K3 b -", "e8d8 e8f8 e8d7 e8e7 e8f7 b2b1q b2a1q b2c1q"},
    {"4k3/8/8/8/8/2n1n3/3P4/4K3 w -", "d2d3 d2d4 d2c3 d2e3 e1f2"},
    // A pinned knight has no move.
    {"4k3/4r3/8/8/8/8/4N3/4K3 w -", "e1d2 e1f2 e1d1 e1f1"},
    // No en passant, whatever the FEN's en-passant field says.
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5e6 e1d2 e1e2 e1f2 e1d1 e1f1"},
    // A blocked double push; a blocked single push and a pawn's attacks.
    {"4k3/8/8/8/4p3/8/4P3/4K3 w -", "e2e3 e1d2 e1f2 e1d1 e1f1"},
    {"4k3/8/8/8/8/4p3/4P3/4K3 w -", "e1d1 e1f1"},
    // Pawn captures do not wrap from one edge file to the other.
    {"4k3/8/8/8/7p/8/P7/4K3 w -", "a2a3 a2a4 e1d2 e1e2 e1f2 e1d1 e1f1"},
    {"4k3/8/8/8/8/8/p6P/4K3 w -", "h2h3 h2h4 e1d2 e1e2 e1f2 e1d1 e1f1"},
    // Pawns on the back ranks: a White pawn on rank 8 has no move, one on
    // rank 1 pushes a single square; a Black pawn on rank 1 has no move.
    {"P3k3/8/8/8/8/8/8/P3K3 w -", "a1a2 e1d2 e1e2 e1f2 e1d1 e1f1"},
    {"p3k3/8/8/8/8/8/8/p3K3 b -", "a8a7 e8d8 e8f8 e8d7 e8e7 e8f7"},
    // The queen's rays in table order, then the king.
    {"4k3/8/8/8/3Q4/8/8/4K3 w -",
     "d4d5 d4d6 d4d7 d4d8 d4d3 d4d2 d4d1 d4c4 d4b4 d4a4 d4e4 d4f4 d4g4 d4h4 "
     "d4c5 d4b6 d4a7 d4e5 d4f6 d4g7 d4h8 d4c3 d4b2 d4a1 d4e3 d4f2 d4g1 e1d2 e1e2 e1f2 e1d1 e1f1"},
    // A ray ends on the first piece, taking it only if it is an enemy.
    {"4k3/8/8/1p1P4/2B5/8/8/4K3 w -", "d5d6 c4b5 c4b3 c4a2 c4d3 c4e2 c4f1 e1d2 e1e2 e1f2 e1d1 e1f1"},
    // The king's neighbours: rank toward 8 first, file a toward file h.
    {"4k3/8/8/8/4K3/8/8/8 w -", "e4d5 e4e5 e4f5 e4d4 e4f4 e4d3 e4e3 e4f3"},
    // A king may not step next to the other king or take a defended piece.
    {"8/8/8/3k4/8/3K4/4p2r/8 w -", "d3c3 d3e3 d3c2 d3d2"},
    // The knight's jumps in table order.
    {"4k3/8/8/8/8/8/8/4K2N w -", "e1d2 e1e2 e1f2 e1d1 e1f1 h1g3 h1f2"},
    {"4k3/8/8/8/3n4/8/8/4K3 b -", "e8d8 e8f8 e8d7 e8e7 e8f7 d4c6 d4e6 d4b5 d4f5 d4b3 d4f3 d4c2 d4e2"},
    // Checkmate, stalemate, no king: an empty list.
    {"R6k/6pp/8/8/8/8/8/6K1 b -", ""},
    {"k7/8/1Q6/8/8/8/8/2K5 b -", ""},
    {"4k3/8/8/8/8/8/4P3/1N6 w -", ""},
    // A mover without pieces at all.
    {"4k3/8/8/8/8/8/8/8 w -", ""},
};

TEST(GenLegal, ListsEveryCaseEntryForEntry) {
    for (const OrderCase& c : CASES) {
        SCOPED_TRACE(c.fen);
        const MoveList moves = genLegal(fenPos(c.fen));
        EXPECT_EQ(movesText(moves), c.moves);
    }
}

// walkTree calls visit on every node of the legal move tree of p to depth.
void walkTree(const Pos& p, int depth, const std::function<void(const Pos&)>& visit) {
    visit(p);
    if (depth == 0) return;
    for (const Move& m : referenceGenLegal(p)) walkTree(applyMove(p, m), depth - 1, visit);
}

TEST(GenLegal, EqualsTheReferenceOnEveryNodeOfSomeMoveTrees) {
    struct Tree {
        const char* fen;
        int depth;
    };
    // Castling both ways, promotions with and without capture, pins,
    // checks, and boards beyond normal play.
    const Tree trees[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", 3},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq", 2},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq", 3},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w -", 4},
        {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b -", 3},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ", 2},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq", 3},
        {"PPPPk3/8/8/8/8/8/8/ppppK3 b KQkq", 3},
        {"qqqqkqqq/8/8/8/8/8/8/QQQQKQQQ w KQkq", 2},
    };
    for (const Tree& t : trees) {
        SCOPED_TRACE(t.fen);
        long nodes = 0, failures = 0;
        walkTree(fenPos(t.fen), t.depth, [&](const Pos& p) {
            ++nodes;
            const MoveList real = genLegal(p), ref = referenceGenLegal(p);
            if (!(real == ref) && failures++ < 3)
                ADD_FAILURE() << writeFen(p) << "\n" << movesText(real) << "\n" << movesText(ref);
            if (hasLegalMove(p) != !ref.empty() && failures++ < 3) ADD_FAILURE() << "hasLegalMove: " << writeFen(p);
        });
        EXPECT_EQ(failures, 0) << "of " << nodes << " nodes";
    }
}

TEST(GenLegal, GrowsPastTheInlineRoomOnABoardOfQueens) {
    // Twenty-two White queens around the edge and one in the middle: 274
    // legal moves, more than the inline room of a list.
    const Pos p = fenPos("kQQQQQQ1/Q6Q/Q6Q/Q3Q2Q/Q6Q/Q6Q/Q5Q1/1QQQQQQK w -");
    const MoveList moves = genLegal(p);
    EXPECT_EQ(moves.size(), 274);
    EXPECT_GT(moves.size(), MoveList::INLINE_MOVES);
    EXPECT_EQ(moves, referenceGenLegal(p));
    const MoveList copy = moves;
    EXPECT_EQ(copy, moves);
}

}  // namespace
