#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quarvel {

// The program's own message box: the text, an icon and "OK" or "SI"/"NO".
// Its result is 1 ("OK"), 6 ("SI"), 7 ("NO") or 0 when closed otherwise.
class MESSAGG : public QDialog {
  Q_OBJECT

 public:
  MESSAGG(const QString& text, int messageStyle, const QString& title, QWidget* parent = nullptr);

  int Result() const { return result_; }

  // Shows the box modally and returns its result.
  static int Show(const std::string& text, int messageStyle, const std::string& title);

 private:
  void Finish(int result);

  int result_ = 0;
};

// Twips (1/1440 inch) to pixels on the screen `widget` is on.
int TwipsToPixels(const QWidget* widget, int twips);
int PixelsToTwips(const QWidget* widget, int pixels);

}  // namespace quarvel
