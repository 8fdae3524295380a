#pragma once

#include <string>
#include <vector>

namespace quarvel {

// The names the deletion screen offers: every registered company but the
// one in use, in name order. Refreshes State().CurrentCompany.
std::vector<std::string> DeletableCompanyNames();

// Deletes the named company after two confirmations: removes its three
// archives and frees its register slot (which keeps SlotUsed 1). Returns
// true when the screen is to close.
bool DeleteCompany(const std::string& name);

}  // namespace quarvel
