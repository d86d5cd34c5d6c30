// rules.cpp: the rules' literal reading, kept as the yardstick
// that every shortcut of the real generator and search is compared with.
// For each piece: its candidates in order, each applied to a copy of the
// board and kept when the mover's king is not attacked afterwards; a search
// that generates the full list at every node, the leaves included.
#include "reference/rules.h"

#include "bot/bot.h"
#include "core/rules.h"

namespace {

inline bool isEnemy(int code, int side) { return code * side < 0; }
inline bool emptyOrEnemy(int code, int side) { return code * side <= 0; }

void genPawn(const Pos& p, int s, MoveList& out) {
    const int side = p.side, r = rowOf(s), c = colOf(s);
    const int f = r - side;  // forward row
    if (f < 0 || f > 7) return;
    const int promoRow = side == WHITE ? 0 : 7;
    const int startRow = side == WHITE ? 6 : 1;
    const int promo = f == promoRow ? QUEEN : 0;
    if (p.board[squareAt(f, c)] == EMPTY) {
        out.push_back({s, squareAt(f, c), promo});
        const int dbl = side == WHITE ? 4 : 3;
        if (r == startRow && p.board[squareAt(dbl, c)] == EMPTY) out.push_back({s, squareAt(dbl, c), 0});
    }
    if (c > 0 && isEnemy(p.board[squareAt(f, c - 1)], side)) out.push_back({s, squareAt(f, c - 1), promo});
    if (c < 7 && isEnemy(p.board[squareAt(f, c + 1)], side)) out.push_back({s, squareAt(f, c + 1), promo});
}

void genKnight(const Pos& p, int s, MoveList& out) {
    const int r = rowOf(s), c = colOf(s);
    for (const steps::Step& k : steps::kn) {
        const int rr = r + k.dr, cc = c + k.dc;
        if (onBoard(rr, cc) && emptyOrEnemy(p.board[squareAt(rr, cc)], p.side)) out.push_back({s, squareAt(rr, cc), 0});
    }
}

void genSlider(const Pos& p, int s, int firstDir, int lastDir, MoveList& out) {
    const int r = rowOf(s), c = colOf(s);
    for (int d = firstDir; d <= lastDir; ++d) {
        int rr = r + steps::dirs[d].dr, cc = c + steps::dirs[d].dc;
        while (onBoard(rr, cc)) {
            const int code = p.board[squareAt(rr, cc)];
            if (code == EMPTY) {
                out.push_back({s, squareAt(rr, cc), 0});
            } else {
                if (isEnemy(code, p.side)) out.push_back({s, squareAt(rr, cc), 0});
                break;
            }
            rr += steps::dirs[d].dr;
            cc += steps::dirs[d].dc;
        }
    }
}

void genKing(const Pos& p, int s, MoveList& out) {
    const int side = p.side, r = rowOf(s), c = colOf(s);
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            const int rr = r + dr, cc = c + dc;
            if (onBoard(rr, cc) && emptyOrEnemy(p.board[squareAt(rr, cc)], side))
                out.push_back({s, squareAt(rr, cc), 0});
        }

    // Castling, tested on the position before the move; no castling in check.
    if (inCheck(p, side)) return;
    const std::int8_t* b = p.board;
    if (side == WHITE && s == SQ_E1) {
        if ((p.castle & CASTLE_WK) && b[SQ_F1] == EMPTY && b[SQ_G1] == EMPTY && b[SQ_H1] == ROOK &&
            !isAttacked(p, SQ_F1, BLACK) && !isAttacked(p, SQ_G1, BLACK))
            out.push_back({SQ_E1, SQ_G1, 0});
        if ((p.castle & CASTLE_WQ) && b[SQ_A1] == ROOK && b[SQ_B1] == EMPTY && b[SQ_C1] == EMPTY && b[SQ_D1] == EMPTY &&
            !isAttacked(p, SQ_D1, BLACK) && !isAttacked(p, SQ_C1, BLACK))
            out.push_back({SQ_E1, SQ_C1, 0});
    } else if (side == BLACK && s == SQ_E8) {
        if ((p.castle & CASTLE_BK) && b[SQ_F8] == EMPTY && b[SQ_G8] == EMPTY && b[SQ_H8] == -ROOK &&
            !isAttacked(p, SQ_F8, WHITE) && !isAttacked(p, SQ_G8, WHITE))
            out.push_back({SQ_E8, SQ_G8, 0});
        if ((p.castle & CASTLE_BQ) && b[SQ_A8] == -ROOK && b[SQ_B8] == EMPTY && b[SQ_C8] == EMPTY &&
            b[SQ_D8] == EMPTY && !isAttacked(p, SQ_D8, WHITE) && !isAttacked(p, SQ_C8, WHITE))
            out.push_back({SQ_E8, SQ_C8, 0});
    }
}

void genCandidates(const Pos& p, int s, MoveList& out) {
    switch (p.board[s] * p.side) {
    case PAWN: genPawn(p, s, out); break;
    case KNIGHT: genKnight(p, s, out); break;
    case BISHOP: genSlider(p, s, 4, 7, out); break;
    case ROOK: genSlider(p, s, 0, 3, out); break;
    case QUEEN: genSlider(p, s, 0, 7, out); break;
    case KING: genKing(p, s, out); break;
    default: break;
    }
}

// The legality filter: the mover's king (the mover of p, not of the child)
// must exist after the move and not be attacked by the other side.
bool keepsKingSafe(const Pos& p, const Move& m) {
    const Pos q = applyMove(p, m);
    const int k = findKing(q, p.side);
    return k >= 0 && !isAttacked(q, k, -p.side);
}

}  // namespace

MoveList referenceGenLegal(const Pos& p) {
    MoveList result;
    MoveList cand;
    for (int s = 0; s < 64; ++s) {
        if (p.board[s] * p.side <= 0) continue;  // empty or enemy
        cand.clear();
        genCandidates(p, s, cand);
        for (const Move& m : cand)
            if (keepsKingSafe(p, m)) result.push_back(m);
    }
    return result;
}

int referenceAlphabeta(const Pos& pos, int depth, int alpha, int beta, std::int64_t* nodes) {
    if (nodes) ++*nodes;
    const MoveList moves = referenceGenLegal(pos);
    if (moves.empty()) {
        const int k = findKing(pos, pos.side);
        if (k >= 0 && !isAttacked(pos, k, -pos.side)) return 0;
        return pos.side == WHITE ? -50000 - depth : 50000 + depth;
    }
    if (depth == 0) return evaluate(pos);
    if (pos.side == WHITE) {
        int best = -999999;
        for (const Move& m : moves) {
            const int s = referenceAlphabeta(applyMove(pos, m), depth - 1, alpha, beta, nodes);
            if (s > best) best = s;
            if (s > alpha) alpha = s;
            if (alpha >= beta) break;
        }
        return best;
    }
    int best = 999999;
    for (const Move& m : moves) {
        const int s = referenceAlphabeta(applyMove(pos, m), depth - 1, alpha, beta, nodes);
        if (s < best) best = s;
        if (s < beta) beta = s;
        if (alpha >= beta) break;
    }
    return best;
}

Move referenceChooseBotMove(const Pos& pos, int level, const int* draws, std::int64_t* nodes) {
    const MoveList moves = referenceGenLegal(pos);
    Move choice = moves[0];
    if (level == 0 && draws[0] % 100 < 50) return moves[draws[1] % moves.size()];
    const int d = level == 0 ? 1 : level == 1 ? 2 : 3;
    int best = 999999;
    for (const Move& m : moves) {
        const int s = referenceAlphabeta(applyMove(pos, m), d - 1, -999999, 999999, nodes);
        if (s < best) {
            best = s;
            choice = m;
        }
    }
    return choice;
}

std::int64_t referenceReplyNodes(const Pos& pos, int level) {
    const int searched[2] = {50, 0};  // level 0's draw for the searching half
    std::int64_t nodes = 0;
    referenceChooseBotMove(pos, level, searched, &nodes);
    return nodes;
}
