#pragma once

#include <string>

namespace quarvel::testing {

// What poppler's tools read in a PDF file: its text, page by page with
// form feeds between pages, and its page count (0 when it is not a PDF).
std::string PdfText(const std::string& path);
int PdfPageCount(const std::string& path);

}  // namespace quarvel::testing
