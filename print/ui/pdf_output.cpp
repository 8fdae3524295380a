#include "print/ui/pdf_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cerrno>
#include <cstdio>

#include "print/ui/offscreen_application.h"
#include "print/ui/page_painter.h"
#include "store/error_report.h"

namespace quarvel::print {
namespace {

// Writes `bytes` beside `path` and moves them over it once they are all
// on the disk, so an existing file is replaced whole or not at all.
bool ReplaceFile(const std::string& path, const QByteArray& bytes, std::string& error) {
  const std::string building = path + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(building.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "il file " + path + " non si può scrivere (" + SystemReason(errno) + ")";
    return false;
  }
  const auto fail = [&](int reason) {
    ::close(fd);
    std::remove(building.c_str());
    error = "il file " + path + " non è stato scritto per intero (" + SystemReason(reason) + ")";
    return false;
  };
  for (qsizetype written = 0; written < bytes.size();) {
    const ssize_t step = ::write(fd, bytes.constData() + written, bytes.size() - written);
    if (step < 0 && errno == EINTR) continue;
    if (step <= 0) return fail(step < 0 ? errno : ENOSPC);
    written += step;
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    const int reason = errno;
    std::remove(building.c_str());
    error = "il file " + path + " non è stato scritto per intero (" + SystemReason(reason) + ")";
    return false;
  }
  if (std::rename(building.c_str(), path.c_str()) != 0) {
    const int reason = errno;
    std::remove(building.c_str());
    error = "il file " + path + " non si può scrivere (" + SystemReason(reason) + ")";
    return false;
  }
  return true;
}

}  // namespace

bool WritePdf(const Document& document, const std::string& path, std::string& error) {
  const auto gui = OffscreenApplication<QGuiApplication>();
  const Layout layout = LayOutForDrawing(document);
  // Drawn in memory first: only complete bytes ever reach the disk.
  QBuffer pdfBytes;
  pdfBytes.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&pdfBytes);
    pdf.setResolution(kDrawingDotsPerInch);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageOrientation(document.orientation == Orientation::kLandscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator("Quarvel");
    QPainter painter;
    if (!painter.begin(&pdf)) {
      error = "il documento non si può disegnare";
      return false;
    }
    for (std::size_t page = 0; page < layout.pages.size(); ++page) {
      if (page > 0) pdf.newPage();
      PaintPage(painter, layout.pages[page]);
    }
    if (!painter.end()) {
      error = "il documento non si può disegnare";
      return false;
    }
  }
  return ReplaceFile(path, pdfBytes.data(), error);
}

}  // namespace quarvel::print
