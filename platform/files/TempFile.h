// Exclusive temporary files: a new file under a name no other file or link holds, written and then
// renamed over its target (ReplaceFile, FileOps.h) or deleted (DeleteFile, Files.h). Paths are
// engine paths resolved through the mount table (Mounts.h).
#pragma once

#include <cstdio>
#include <string>

namespace plat {

// Creates the empty file prefix + a unique part + "." + extension in folder (O_EXCL, never
// following a link) and opens it as a binary stream for writing; name gets its engine path. Null
// when the folder does not exist, the parts hold "\" or "/", or no name could be made.
FILE* CreateUniqueFile(const char16_t* folder, const char16_t* prefix, const char16_t* extension,
                       std::u16string& name);

}  // namespace plat
