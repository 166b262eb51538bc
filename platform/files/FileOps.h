// File operations beyond opening: durability, copies, moves, replaces and folders. Paths are
// engine paths resolved through the mount table (Mounts.h); a file is deleted with DeleteFile
// (Files.h). Files and folders created in the program folder get modes 0600 and 0700, and a copy
// target is created anew without following a link.
#pragma once

namespace plat {

// Makes the folder that holds path durable (fsync of the folder); true on success.
bool SyncFolder(const char16_t* path);
// Copies the file from to to. With failIfExists an existing target makes it fail; without it a
// file or link of that name is replaced. True on success.
bool CopyFile(const char16_t* from, const char16_t* to, bool failIfExists);
// Renames the file from to to; fails when to exists or from is missing.
bool MoveFile(const char16_t* from, const char16_t* to);
// Renames from over to in one step; an existing to is replaced, never deleted first.
bool ReplaceFile(const char16_t* from, const char16_t* to);
// Creates one folder in an existing parent; false when it exists already or cannot be made.
bool CreateDirectory(const char16_t* path);

}  // namespace plat
