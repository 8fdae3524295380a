#pragma once

#include <string>
#include <vector>

namespace quarvel {

struct RebuildOutcome {
  std::vector<std::string> lines;  // one per archive, in the order processed
  int errorCount = 0;
};

// Rebuilds the company in use's three archives and the four global ones,
// salvaging damaged data files, shows the summary message, reopens the
// company register and logs the run. The screen closes when errorCount is 0.
RebuildOutcome RebuildIndexes();

}  // namespace quarvel
