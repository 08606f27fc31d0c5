#include <cstdio>
#include <cstdlib>
#include <string>

#include "DealUtils.h"
#include "SolutionText.h"
#include "Solver.h"

using namespace klondike;

int main(int argc, char** argv) {
  uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  int first = argc > 2 ? std::atoi(argv[2]) : 0;
  int count = argc > 3 ? std::atoi(argv[3]) : 10;
  int draw = argc > 4 ? std::atoi(argv[4]) : 1;
  for (int i = first; i < first + count; ++i) {
    Deal d = createRandomDeal(seed, i);
    SolverOptions o;
    o.timeLimit = std::getenv("ZV_T") ? std::atof(std::getenv("ZV_T")) : 30; o.maxStates = 60000000; if (std::getenv("ZV_UB")) o.upperBound = std::atoi(std::getenv("ZV_UB"));
    SolverResult r = solveDeal(d, draw, o);
    std::printf("%d %s moves=%d lb=%d states=%zu exp=%zu t=%.3f %s\n", i, getStatusName(r.status), r.moveCount,
                r.lowerBound, r.statesStored, r.statesExpanded, r.seconds, r.error.c_str());
    if (!r.moves.empty()) {
      int draws=0, rec=0, home=0, tab=0, down=0, wt=0, autos=0;
      for (auto& m : r.moves) { if (m.isAutoComplete) autos++; else if (m.from==3) draws++; else if (m.from==2&&m.to==3) rec++; else if (m.to>=11) home++; else if (m.from>=11) down++; else if (m.from==2) wt++; else tab++; }
      std::printf("  draws=%d recycles=%d home=%d tab2tab=%d waste2tab=%d down=%d auto=%d\n  %s\n", draws, rec, home, tab, wt, down, autos, formatMoves(r.moves).c_str());
    }
    std::fflush(stdout);
  }
}
