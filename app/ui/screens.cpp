#include "app/ui/screens.h"

#include "app/ui/about_box.h"
#include "app/ui/company_choice.h"
#include "app/ui/company_data.h"
#include "app/ui/main_window.h"
#include "app/ui/password_change.h"

namespace quarvel {

void RegisterScreens(MDIForm1& main) {
  main.RegisterScreen("SCELTA", [](MDIForm1& m) { return new SCELTA(m); });
  main.RegisterScreen("REGDATI", [](MDIForm1& m) { return new REGDATI(m); });
  main.RegisterScreen("PASSW", [](MDIForm1& m) { return new PASSW(m); });
  main.RegisterScreen("ABOUT", [](MDIForm1& m) { return new ABOUT(&m); });
}

}  // namespace quarvel
