#pragma once

#include <QWidget>
#include <string>

#include "store/ui/company_fields.h"

namespace quarvel {

class MDIForm1;

// "Variazione dati aziendali": the register data of the company in use.
class REGDATI : public QWidget {
  Q_OBJECT

 public:
  explicit REGDATI(MDIForm1& main);

 private:
  void Save();

  MDIForm1& main_;
  CompanyFields fields_;
  std::string loadedName_;
};

}  // namespace quarvel
