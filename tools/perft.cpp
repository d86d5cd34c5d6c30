// perft.cpp: the leaf count of the legal move tree through genLegal.
#include "tools/perft.h"

std::uint64_t perft(const Pos& p, int depth) { return perftWith<genLegal>(p, depth); }
