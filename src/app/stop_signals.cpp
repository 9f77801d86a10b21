/*
 * Signals set a flag that StopSignalled polls; the handler does no more because few calls are
 * allowed inside one. Nothing here clears the flag.
 */
#include "app/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace ks {

namespace {
volatile std::sig_atomic_t stopSignalled = 0;
extern "C" void OnStopSignal(int) { stopSignalled = 1; }
}  // namespace

void InstallStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

bool StopSignalled() { return stopSignalled != 0; }

}  // namespace ks
