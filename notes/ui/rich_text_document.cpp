#include "notes/ui/rich_text_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

namespace quarvel {

RichText FromDocument(const QTextDocument& document) {
  RichText text;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    RichParagraph& paragraph = text.emplace_back();
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat format = fragment.fragment().charFormat();
      const QFont font = format.font();
      TextRun run;
      run.text = fragment.fragment().text().toStdString();
      run.font =
          (font.families().isEmpty() ? font.family() : font.families().front()).toStdString();
      run.size = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
      run.bold = font.bold();
      run.italic = font.italic();
      run.underline = font.underline();
      run.strike = font.strikeOut();
      if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor colour = format.foreground().color();
        run.colour =
            static_cast<std::uint32_t>(colour.red() << 16 | colour.green() << 8 | colour.blue());
      }
      paragraph.push_back(run);
    }
  }
  return text;
}

void FillDocument(QTextDocument& document, const RichText& text) {
  document.clear();
  QTextCursor cursor(&document);
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (p > 0) cursor.insertBlock();
    for (const TextRun& run : text[p]) {
      QTextCharFormat format;
      QFont font(QString::fromStdString(run.font));
      font.setPointSizeF(run.size);
      font.setBold(run.bold);
      font.setItalic(run.italic);
      font.setUnderline(run.underline);
      font.setStrikeOut(run.strike);
      format.setFont(font);
      if (run.colour) {
        format.setForeground(
            QColor((*run.colour >> 16) & 0xFF, (*run.colour >> 8) & 0xFF, *run.colour & 0xFF));
      }
      cursor.insertText(QString::fromStdString(run.text), format);
    }
  }
}

}  // namespace quarvel
