#pragma once
// SIGTERM, SIGINT and SIGHUP ask the running game to quit at the end of its frame, so the normal
// quit path (every OnDisable save, then the preferences commit) runs.
namespace ks {

void InstallStopSignals();
bool StopSignalled();

}  // namespace ks
