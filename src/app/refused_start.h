#pragma once
// A start the game refuses (another game on the same data directory, a lock that cannot be
// taken) is a line on standard error; started from the desktop's menu nobody sees that, so a
// windowed run whose standard error is not a terminal also says why in a small message box.
#include <functional>
#include <string>

namespace ks {

inline constexpr const char* kAlreadyRunningText = "Kerbside is already running";

struct RefusedStart {
  std::string reason;          // the one line for standard error
  bool heldElsewhere = false;  // another game holds the data directory
};

// Shows a message box with a title and a text (SDL's, in the program).
using MessageBoxShower = std::function<void(const std::string& title, const std::string& text)>;
MessageBoxShower DesktopMessageBox();

// Shows the box when a player may be looking at a desktop and not at a terminal: not headless,
// standard error not a terminal. The text is kAlreadyRunningText for a held lock, else the reason.
// Returns whether it showed one.
bool TellRefusedStart(const RefusedStart& refused, bool headless, bool stderrIsTerminal, const MessageBoxShower& show);

}  // namespace ks
