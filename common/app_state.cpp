#include "common/app_state.h"

namespace quarvel {

AppState& State() {
  static AppState state;
  return state;
}

void ResetState() { State() = AppState{}; }

}  // namespace quarvel
