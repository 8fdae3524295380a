#pragma once

namespace quarvel {

class MDIForm1;

// Makes every screen the program has reachable from its commands.
void RegisterScreens(MDIForm1& main);

}  // namespace quarvel
