#pragma once

#include <QDialog>

class QComboBox;

namespace quarvel {

// "Cancellazione archivi": deletes a company other than the one in use.
class cancella : public QDialog {
  Q_OBJECT

 public:
  explicit cancella(QWidget* parent = nullptr);

 private:
  QComboBox* names_;
};

}  // namespace quarvel
