#pragma once

#include <QDialog>

namespace quarvel {

// The about box: version, legal notice and the links to the guide, to
// support and suggestion mail, and to the program update.
class ABOUT : public QDialog {
  Q_OBJECT

 public:
  explicit ABOUT(QWidget* parent = nullptr);
};

}  // namespace quarvel
