#pragma once

#include <QDialog>

#include "print/page_layout.h"

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace quarvel::print {

// One page of a laid-out document, drawn at a zoom on the screen.
class PageView : public QWidget {
  Q_OBJECT

 public:
  explicit PageView(const Layout& layout, QWidget* parent);
  void Show(int page, int zoom);

 signals:
  // Ctrl and the mouse wheel: a step of zoom up (+1) or down (-1).
  void ZoomStep(int direction);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  double PixelsPerCm() const;

  const Layout& layout_;
  int page_ = 0;
  int zoom_ = 100;
};

// Two arrows that each do one thing, beside a spin box's value.
class ArrowPair : public QWidget {
  Q_OBJECT

 public:
  ArrowPair(const char* name, QWidget* parent);
  QToolButton* Up() const { return up_; }
  QToolButton* Down() const { return down_; }

 private:
  QToolButton* up_;
  QToolButton* down_;
};

// "Anteprima di stampa": pages through a finished document, zooms it, and
// prints it or lets it go.
class ANTEP : public QDialog {
  Q_OBJECT

 public:
  ANTEP(const Document& document, QWidget* parent);

  int PageCount() const { return static_cast<int>(layout_.pages.size()); }
  static constexpr int kZoomStep = 5;
  static constexpr int kLowestZoom = 10;
  static constexpr int kHighestZoom = 400;

 private:
  void ShowPage(int page);
  void SetZoom(int zoom);
  void Print(bool choosingPrinter);

  const Document document_;
  const Layout layout_;
  int zoom_ = 100;
  PageView* view_;
  QScrollArea* surface_;
  QSpinBox* page_;
  QLabel* pageShown_;
  QLabel* zoomShown_;
};

}  // namespace quarvel::print
