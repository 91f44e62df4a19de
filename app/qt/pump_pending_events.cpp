/*
 * Runs the calling thread's waiting events, but only once an application and a dispatcher for this
 * thread exist.
 */
#include "app/qt/pump_pending_events.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace zerulin {

void PumpPendingEvents() {
  if (QCoreApplication::instance() == nullptr || QAbstractEventDispatcher::instance() == nullptr) {
    return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace zerulin
