// The private download folder: a folder of this process alone (mode 0700, made by mkdtemp under
// the host's temporary directory, $TMPDIR or /tmp), where downloaded files wait to be read. It is
// made on first use and removed with what it holds when the program ends.
#pragma once

#include <string>

namespace plat {

// The folder's engine path; empty when it cannot be made.
std::u16string DownloadFolder();
// Removes the folder and its files now (the next DownloadFolder makes a new one).
void RemoveDownloadFolder();

}  // namespace plat
