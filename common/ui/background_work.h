#pragma once

#include <functional>

namespace quarvel {

// Runs `work` on a thread of its own while this thread keeps handling the
// window's events (repaints, progress), and returns once it has finished.
// The caller disables what must not be pressed meanwhile.
void WhileResponsive(const std::function<void()>& work);

// Runs `task` on the window's thread and waits for it: how work running
// elsewhere shows progress or asks a question.
void OnWindowThread(const std::function<void()>& task);

}  // namespace quarvel
