#pragma once

#include <functional>
#include <string>
#include <vector>

#include "store/record_store.h"

namespace quarvel {

struct RebuildOutcome {
  std::vector<std::string> lines;  // one per archive, in the order processed
  int errorCount = 0;
  std::vector<std::string> archivesWithLoss;  // data files some records of which were lost
};

// The result line of one data file from the last rebuild's status and stop
// text and what it adds to the error count. A
// salvage that lost records (`lossText` not empty) is an error even when
// the rebuild that followed it read the whole file.
std::string RebuildResultLine(const std::string& dataFile, Status status,
                              const std::string& stopText, const std::string& lossText,
                              int& errorCount);

// Rebuilds the company in use's three archives and the four global ones,
// salvaging damaged data files, shows the summary message, reopens the
// company register and logs the run. Each result line goes to `shown` as
// soon as it is known, so that the screen lists it before the summary. The
// screen closes when errorCount is 0.
RebuildOutcome RebuildIndexes(const std::function<void(const std::string&)>& shown = {});

}  // namespace quarvel
