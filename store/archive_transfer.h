#pragma once

#include <functional>
#include <string>
#include <vector>

#include "store/record_store.h"

// Moving an office's archives between data locations: a directory and a
// PostgreSQL server, either way.
namespace quarvel {

// Every archive of a data location (a prefix as DataLocationPrefix makes it),
// by name, sorted: the data files of a directory, the catalogue of a server.
Status ListArchives(const std::string& locationPrefix, std::vector<std::string>& names);

struct TransferOutcome {
  bool done = false;
  std::string reason;  // why not, in Italian
  int archives = 0;
  std::size_t records = 0;
};

// Copies every archive of `fromPrefix` to `toPrefix` and reads each copy
// back, comparing it with the original record by record. A target that
// already holds archives is refused unless `replace`; archives the source
// does not have are left where they are. `progress` hears each archive's
// name as it starts.
TransferOutcome CopyDataLocation(const std::string& fromPrefix, const std::string& toPrefix,
                                 bool replace,
                                 const std::function<void(const std::string&)>& progress = {});

}  // namespace quarvel
