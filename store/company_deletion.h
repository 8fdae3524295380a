#pragma once

#include <string>
#include <vector>

namespace quarvel {

// The names the deletion screen offers: every registered company but the
// one in use, in name order. Refreshes State().CurrentCompany.
std::vector<std::string> DeletableCompanyNames();

// Deletes the named company after two confirmations: frees its register
// slot (which keeps SlotUsed 1), then removes its three archives. Returns
// true when the screen is to close: false when nothing was confirmed, or
// when the slot could not be freed (reported), which deletes nothing.
bool DeleteCompany(const std::string& name);

}  // namespace quarvel
