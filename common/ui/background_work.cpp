#include "common/ui/background_work.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <thread>

namespace quarvel {

void WhileResponsive(const std::function<void()>& work) {
  QEventLoop loop;
  std::thread worker([&] {
    work();
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
}

void OnWindowThread(const std::function<void()>& task) {
  QObject* window = QCoreApplication::instance();
  if (QThread::currentThread() == window->thread()) {
    task();
  } else {
    QMetaObject::invokeMethod(window, task, Qt::BlockingQueuedConnection);
  }
}

}  // namespace quarvel
