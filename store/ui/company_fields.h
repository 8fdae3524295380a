#pragma once

#include <QGridLayout>
#include <QLineEdit>

namespace quarvel {

// The register data of a company as the company screens show them; the
// year is there only on the new-company screen.
struct CompanyFields {
  QLineEdit* name = nullptr;
  QLineEdit* address = nullptr;
  QLineEdit* city = nullptr;
  QLineEdit* vatNumber = nullptr;
  QLineEdit* year = nullptr;
  QLineEdit* sector = nullptr;
  QLineEdit* phone = nullptr;
};
CompanyFields AddCompanyFields(QGridLayout* layout, bool withYear);

}  // namespace quarvel
