// The hook through which a test makes platform operations fail, so that a full disk, a failing
// device, a system without room for a thread or a queue handle gone bad can be shown without
// one. The file implementations ask it before each write, sync, creation and rename, the threads
// before each creation, the message queues before each read, the serial ports before each open,
// time-out setting, read, write and purge, the TCP connections before each resolve, connect, send
// and receive; in the program it stays empty, and the fault switch
// of the test library (FaultSwitchFake.h) installs itself into it.
#pragma once

#include <atomic>

namespace plat {

// The kinds of operation a test can make fail.
enum class Fault {
    Write,         // a write of bytes (streams, handle files, copies) or a stream flush
    Sync,          // an fsync of a file or a folder
    Create,        // the creation of a file or a folder
    Rename,        // a rename, replace or move
    ThreadCreate,  // the creation of a thread
    QueueRead,     // a read of a message queue (EBADF: a handle gone invalid)
    SerialOpen,    // the open of a serial device
    SerialTimeouts,  // the setting of a serial port's time-outs
    SerialRead,    // a read of a serial port
    SerialWrite,   // a write to a serial port
    SerialPurge,   // a purge of a serial port's queue
    NetResolve,    // the resolving of a host name (the error is ignored: the host is not found)
    NetConnect,    // a TCP connect
    NetSend,       // a TCP send
    NetReceive,    // a TCP receive
};
// The number of kinds.
constexpr int kFaultKinds = static_cast<int>(Fault::NetReceive) + 1;

// True, with errno set, when the operation of that kind is to fail.
using FaultHook = bool (*)(Fault kind);

// The installed hook; null in the program.
extern std::atomic<FaultHook> Installed_Fault_Hook;

// Installs hook (null: none); returns the hook installed before.
FaultHook InstallFaultHook(FaultHook hook);

// For the file implementations: true, with errno set, when the installed hook makes this
// operation fail; without a hook, false after one load of the pointer.
inline bool TakeFault(Fault kind)
{
    const FaultHook hook = Installed_Fault_Hook.load(std::memory_order_acquire);
    return hook && hook(kind);
}

}  // namespace plat
