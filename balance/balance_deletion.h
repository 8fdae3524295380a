#pragma once

#include <string>
#include <vector>

namespace quarvel {

// The years that may be deleted: the first stored one and, when more than
// one is stored, the last, so that the stored years stay an unbroken run.
std::vector<std::string> DeletableYears();

// "&Elimina" on `yearText` with `yearsOffered` entries in the list: refuses
// with a message when nothing is chosen or only one year is left, asks for
// confirmation, then deletes (a failure is reported). True when the
// deletion was attempted, so that the list is to be filled again.
bool DeleteYear(const std::string& yearText, std::size_t yearsOffered);

}  // namespace quarvel
