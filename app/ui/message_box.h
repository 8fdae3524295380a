#pragma once

#include <QDialog>

#include "common/ui/screen_look.h"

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

}  // namespace quarvel
