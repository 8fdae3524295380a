#include "rating/ui/chart_files.h"

#include <QApplication>
#include <QImage>

#include "print/ui/offscreen_application.h"
#include "rating/ui/score_charts.h"

namespace quarvel {

bool WriteBreakdownFile(const ScoreBreakdown& breakdown, const IndicatorRecord& set,
                        const ChartFile& file, std::string& error) {
  // Qt Charts draws through widgets.
  const auto application = OffscreenApplication<QApplication>();
  const QSize size(file.width, file.height);
  return file.svg ? WriteBreakdownSvg(breakdown, set, size, file.path, error)
                  : WritePng(DrawBreakdown(breakdown, set, size), file.path, error);
}

bool WriteTrendFile(const IndicatorTrend& trend, const std::string& description,
                    const ChartFile& file, std::string& error) {
  const auto application = OffscreenApplication<QApplication>();
  const QSize size(file.width, file.height);
  return file.svg ? WriteTrendSvg(trend, description, size, file.path, error)
                  : WritePng(DrawChart(MakeTrendChart(trend, description), size), file.path, error);
}

}  // namespace quarvel
