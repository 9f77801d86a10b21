#pragma once
// `kerbside record ...`: shows and writes vehicle record files, for players mending a save and
// for checking the format from outside. Scripts rely on the grammar and the output, so both stay
// exactly as written in kRecordUsage and below.
#include <iosfwd>
#include <string>
#include <vector>

namespace ks {

inline constexpr const char* kRecordUsage =
    "usage: kerbside record show FILE | record write FILE --name TEXT|--null-name --rim N --body R G B "
    "--plate R G B --tires N";

// `args` are the words after `kerbside record`.
// show FILE: the nine fields as name=value lines in record order (file_Name=(null) for a null
//   name, floats in their shortest exact form); a file that is no record gives the one line
//   "no record: REASON" on `err`.
// write FILE ...: every option once, in any order; floats are rounded to the nearest float, and
//   the file is replaced atomically.
// Returns the exit status: 0 done, 1 failed (one line on `err`), 2 usage error (what is wrong,
// then the usage, on `err`).
int RunRecordCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace ks
