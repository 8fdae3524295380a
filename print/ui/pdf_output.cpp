#include "print/ui/pdf_output.h"

#include "print/ui/page_painter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdio>
#include <memory>

namespace quarvel::print {
namespace {

// Drawing needs Qt's GUI: a program without one (the command line) gets an
// offscreen one for as long as it draws.
class GuiForDrawing {
 public:
  GuiForDrawing() {
    if (QCoreApplication::instance()) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt wants a private runtime folder; a command run from a job has none.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
      const std::string runtime = "/tmp/quarvel-runtime-" + std::to_string(::getuid());
      ::mkdir(runtime.c_str(), 0700);
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    }
    static int argc = 1;
    static char name[] = "quarvel-cli";
    static char* argv[] = {name, nullptr};
    own_ = std::make_unique<QGuiApplication>(argc, argv);
  }

 private:
  std::unique_ptr<QGuiApplication> own_;
};

}  // namespace

bool WritePdf(const Document& document, const std::string& path, std::string& error) {
  const GuiForDrawing gui;
  const Layout layout = LayOutForDrawing(document);
  const std::string building = path + ".tmp" + std::to_string(::getpid());
  {
    QPdfWriter pdf(QString::fromStdString(building));
    pdf.setResolution(kDrawingDotsPerInch);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(document.orientation == Orientation::kLandscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator("Quarvel");
    QPainter painter;
    if (!painter.begin(&pdf)) {
      error = "il file " + path + " non si può scrivere";
      std::remove(building.c_str());
      return false;
    }
    for (std::size_t page = 0; page < layout.pages.size(); ++page) {
      if (page > 0) pdf.newPage();
      PaintPage(painter, layout.pages[page]);
    }
    if (!painter.end() || QFileInfo(QString::fromStdString(building)).size() == 0) {
      error = "il file " + path + " non è stato scritto per intero";
      std::remove(building.c_str());
      return false;
    }
  }
  if (std::rename(building.c_str(), path.c_str()) != 0) {
    error = "il file " + path + " non si può scrivere";
    std::remove(building.c_str());
    return false;
  }
  return true;
}

}  // namespace quarvel::print
