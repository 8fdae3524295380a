#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace quarvel {

class NOTES2;

// "Parametri Notes": each notes tab's caption, colour and label colour.
class PARNOTE2 : public QDialog {
  Q_OBJECT

 public:
  // `notes`, when open, takes the new settings at once.
  explicit PARNOTE2(NOTES2* notes, QWidget* parent = nullptr);

 private:
  void Save();

  NOTES2* notes_;
  std::array<QLineEdit*, 9> captions_{};  // rows 1..8
  std::array<QLabel*, 9> swatches_{};
  std::array<std::int32_t, 9> colours_{};
  std::array<QRadioButton*, 9> white_{};
  std::array<QRadioButton*, 9> black_{};
};

}  // namespace quarvel
