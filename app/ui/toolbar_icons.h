#pragma once

#include <QIcon>

namespace quarvel {

// The picture of toolbar button `index` (0 exit, 1 arrange windows,
// 2 calculator, 3 simulation, 5 balance entry, 6 notes, 9 backup).
QIcon ToolbarIcon(int index);

}  // namespace quarvel
