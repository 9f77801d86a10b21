#pragma once
// SIGTERM, SIGINT and SIGHUP ask the running game to quit at the end of its frame, so the normal
// quit path (every OnDisable save, then the preferences commit) runs. The run then exits with
// 128 + the signal's number, as a shell reports a process the signal ended, so a script can
// tell an interrupted run from one that ran as far as it was asked.
namespace ks {

void InstallStopSignals();
bool StopSignalled();
// The signal that asked to stop, 0 while none has.
int StopSignalNumber();

}  // namespace ks
