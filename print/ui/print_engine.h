#pragma once

#include <functional>
#include <optional>

#include "common/platform.h"
#include "print/print_document.h"

class QTextDocument;
class QWidget;

namespace quarvel::print {

// The program's one print engine: it remembers the printer chosen last,
// for the next report, until a preview window closes.
class PrintEngine {
 public:
  static PrintEngine& Shared();

  // The printer choice; false when the user cancels (the last choice stays).
  bool ChoosePrinter();
  // Sends the document to the chosen printer or PDF file. With nothing
  // chosen yet it goes to the system's default printer, or, on a machine
  // without one, the choice is asked for. False, the reason said, when it
  // was not printed.
  bool PrintDocument(const Document& document);
  // Formatted text (the notes) on the same printer or PDF file, with the
  // margins in millimetres from the top left of the sheet.
  bool PrintText(const QTextDocument& text, double topMarginMm, double leftMarginMm,
                 Orientation orientation);
  // A fresh engine, as after a preview.
  void Reset() { target_.reset(); }

 private:
  bool EnsureTarget();

  std::optional<PrintTarget> target_;
};

// What every printed report does: the printer choice first unless a
// preview is asked for (cancelled: nothing happens), the wait cursor while
// the document is built, then the preview window, or the printer.
void PrintReport(QWidget* parent, bool preview, const std::function<Document()>& build);

}  // namespace quarvel::print
