// The handheld's inter-process objects of the interface for other programs, for this user alone:
// point-to-point message queues, a named auto-reset event and the notice that a request waits
// (the window message other programs post), each over POSIX objects whose owner and mode are
// checked, so that only a program of the same user reaches the engine through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi/GdiTypes.h"

namespace plat {

// The longest message a queue carries, in bytes, and the most messages it holds (fewer when the
// host's msg_max is lower).
constexpr size_t kQueueMessageMax = 1024;
constexpr long kQueueDepth = 20;
// The handheld's error numbers the queues set as the last error: a handle that is no open queue,
// a wait that ran out, a message larger than the buffer, an object of another user.
constexpr uint32_t kErrorInvalidHandle = 6;
constexpr uint32_t kErrorTimeout = 1460;
constexpr uint32_t kErrorInsufficientBuffer = 122;
constexpr uint32_t kErrorAccessDenied = 5;

// The host name of a named object of this user: "/" + name + "." + the user id
// ("/OrvexApiMsgQ2_tx.1000").
std::string UserObjectName(const char* name);

// One end of a named message queue of this user; not copyable; closed by Close or the destructor.
class MessageQueue {
public:
    MessageQueue() = default;
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;
    ~MessageQueue() { Close(); }

    // Opens the queue named name (its host name UserObjectName), created when missing with mode
    // 0600, kQueueMessageMax-byte messages and kQueueDepth of them, for reading or for writing.
    // A queue owned by another user or open to group or others is refused with one log line.
    // False, with the last error set and nothing held, when it cannot be opened.
    bool Open(const char* name, bool forReading);
    // Takes the oldest message, waiting up to timeoutMs for one, and copies up to max of its
    // bytes into buffer: the number copied, or -1 with the last error set (kErrorTimeout when
    // none came, kErrorInvalidHandle for a closed or invalid handle).
    int Read(char* buffer, size_t max, uint32_t timeoutMs);
    // Sends the n bytes as one message, waiting up to timeoutMs for room; false with the last
    // error set.
    bool Write(const char* data, size_t n, uint32_t timeoutMs);
    // Closes this end; the queue itself stays for the other end. Nothing when closed.
    void Close();
    // Removes the queue named name of this user from the host (the client's clean-up).
    static void Unlink(const char* name);
    // Whether this end is open.
    bool IsOpen() const { return mq >= 0; }

private:
    int mq = -1;              // the host queue descriptor, -1 when closed
    size_t messageSize = 0;   // the queue's message size, for the receive buffer
};

// A named auto-reset event of this user (a named semaphore, set only while not set).
class NamedEvent {
public:
    NamedEvent() = default;
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;
    ~NamedEvent() { Close(); }

    // Creates or opens the event named name, not set when created; one of another user or
    // open to others is refused with one log line. False, with the last error set, when it
    // cannot be had.
    bool Open(const char* name);
    // Sets the event when it is not set; false when it is not open.
    bool Set();
    // Waits up to ms milliseconds for the event and takes it: kWaitSignalled, kWaitTimeout, or
    // kWaitFailed when it is not open (threads/Event.h).
    uint32_t Wait(uint32_t ms);
    // Closes it; nothing when closed.
    void Close();
    // Whether it is open.
    bool IsOpen() const { return sem != nullptr; }
    // Removes the event named name of this user from the host.
    static void Unlink(const char* name);

private:
    void* sem = nullptr;  // the host semaphore, null when closed
};

// The folder of this user's sockets: $XDG_RUNTIME_DIR when it is a folder of this user that
// no one else may enter, else "/tmp/orvex-<uid>" made with mode 0700 and checked the same way;
// empty when neither can be had.
std::string UserSocketFolder();

// Listens on the stream socket named name in UserSocketFolder; each 8-byte record a peer writes
// (wParam then lParam, 32-bit little-endian each) is posted to the window as the message. A peer
// whose user id differs is closed at once, unread, with one log line. Not copyable; stopped by
// Stop or the destructor.
class NoticeListener {
public:
    NoticeListener() = default;
    NoticeListener(const NoticeListener&) = delete;
    NoticeListener& operator=(const NoticeListener&) = delete;
    ~NoticeListener() { Stop(); }

    // Starts listening (a stale socket of a former run is replaced); false, with one log line,
    // when the folder or the socket cannot be had, or when it listens already.
    bool Start(const char* name, HWND window, uint32_t message);
    // Stops listening, closes every peer and removes the socket; nothing when stopped.
    void Stop();
    // The socket's path while listening, else empty.
    const std::string& Path() const { return path; }

private:
    struct State;
    State* state = nullptr;  // the listening thread's state, null when stopped
    std::string path;        // the socket's path while listening
};

// The path of the notice socket named name of this user (what clients connect to).
std::string NoticeSocketPath(const char* name);

}  // namespace plat
