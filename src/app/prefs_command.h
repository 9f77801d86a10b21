#pragma once
// `kerbside prefs ...`: reads and edits the preferences file from the command line. Scripts rely
// on its grammar and output, so both stay exactly as written in kPrefsUsage.
#include <iosfwd>
#include <string>
#include <vector>

namespace ks {

inline constexpr const char* kPrefsUsage =
    "usage: kerbside prefs dump|get KEY|set KEY int|float|string VALUE|reset [--data-dir DIR]";

// `args` are the words after `kerbside prefs`; --data-dir DIR may stand anywhere among them
// (default DefaultDataDir()). It holds the data directory's lock, as the game does, so it never
// writes under a running game. `dump` prints KEY<TAB>TYPE<TAB>VALUE lines sorted by key, `get`
// the value alone. Returns the exit status: 0 done, 1 failed (one line on `err`), 2 usage error
// (what is wrong, then the usage, on `err`).
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ks
