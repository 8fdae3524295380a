#pragma once

#include "notes/rich_text.h"

class QTextDocument;

namespace quarvel {

// The editor's document as the notes keep it, and back.
RichText FromDocument(const QTextDocument& document);
void FillDocument(QTextDocument& document, const RichText& text);

}  // namespace quarvel
