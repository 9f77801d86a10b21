#include "app/stop_signals.h"

#include <csignal>
#include <initializer_list>

namespace ks {

namespace {
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int sig) { stopSignal = sig; }
}  // namespace

void InstallStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

bool StopSignalled() { return stopSignal != 0; }

int StopSignalNumber() { return stopSignal; }

}  // namespace ks
