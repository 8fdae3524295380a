#pragma once

#include <string>

#include "print/print_document.h"

namespace quarvel::print {

// Lays the document out and writes it as a PDF file, fonts embedded. The
// file is written beside `path` and moved over it only once complete, so an
// existing file is replaced whole or not at all. False, with `error` saying
// why in Italian, when it could not be written. A program without Qt's GUI
// (the command line) gets an offscreen one for the drawing.
bool WritePdf(const Document& document, const std::string& path, std::string& error);

}  // namespace quarvel::print
