#pragma once

#include <QDialog>

#include "store/ui/company_fields.h"

namespace quarvel {

// "Apertura archivi nuova azienda": registers a company and creates its archives.
class APRIAZ : public QDialog {
  Q_OBJECT

 public:
  explicit APRIAZ(QWidget* parent = nullptr);

 private:
  void Create();

  CompanyFields fields_;
};

}  // namespace quarvel
