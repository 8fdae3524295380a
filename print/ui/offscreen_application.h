#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QtGlobal>
#include <memory>
#include <string>

namespace quarvel {

// Drawing with Qt needs an application object; a program without one (the
// command line) gets one on Qt's offscreen platform for as long as it
// draws. `App` is QGuiApplication, or QApplication where widgets draw (Qt
// Charts). Nothing is made when an application already exists.
template <typename App>
std::unique_ptr<App> OffscreenApplication() {
  if (QCoreApplication::instance()) return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt wants a private runtime folder; a command run from a job has none.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const std::string runtime = "/tmp/quarvel-runtime-" + std::to_string(::getuid());
    ::mkdir(runtime.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
  }
  static int argc = 1;
  static char name[] = "quarvel-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<App>(argc, argv);
}

}  // namespace quarvel
