#pragma once

#include <QTabBar>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QTextEdit;

namespace quarvel {

// A tab strip whose tabs each have their own colour and label colour, and
// by which the window can be dragged.
class ColouredTabBar : public QTabBar {
  Q_OBJECT

 public:
  explicit ColouredTabBar(QWidget* parent);
  void SetTabColours(int index, const QColor& background, const QColor& label);
  QColor TabBackground(int index) const;

 signals:
  // The pointer moved by this much while the left button was held.
  void Dragged(const QPoint& displacement);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::array<QColor, 8> backgrounds_;
  std::array<QColor, 8> labels_;
  std::optional<QPoint> dragFrom_;
};

// "Notes": eight pages of formatted notes shared by every company, each
// change written at once.
class NOTES2 : public QWidget {
  Q_OBJECT

 public:
  // `showHint` puts a hint in the main window's status bar (empty clears it).
  explicit NOTES2(std::function<void(const QString&)> showHint);
  ~NOTES2() override;

  // The tabs' captions and colours as the notes parameters now say.
  void ShowSettings();

 private:
  void ShowPage(int page);
  void StorePage();
  void ChooseFont();
  void PrintPage();

  std::function<void(const QString&)> showHint_;
  bool unwritten_ = false;  // the last change could not be written
  ColouredTabBar* tabs_;
  QTextEdit* editor_;
};

}  // namespace quarvel
