// A switch for tests: makes the next file operation of a kind fail with a chosen error, so that
// a full disk or a failing device can be shown without one.
#pragma once

namespace plat {

// The kinds of file operation the switch can make fail.
enum class Fault {
    Write,   // a write of bytes (streams, handle files, copies) or a stream flush
    Sync,    // an fsync of a file or a folder
    Create,  // the creation of a file or a folder
    Rename,  // a rename, replace or move
};

// Makes the next operation of that kind fail with error (ENOSPC or EIO).
void ArmFault(Fault kind, int error);
// Disarms every kind.
void ClearFaults();
// For the file implementations: true, with errno set and the kind disarmed, when it was armed.
bool TakeFault(Fault kind);

}  // namespace plat
