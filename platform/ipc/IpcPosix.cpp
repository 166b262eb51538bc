// The inter-process objects over POSIX: message queues (mq_open), named semaphores (sem_open)
// and a Unix stream socket whose peers are checked with SO_PEERCRED.
#include "platform/ipc/Ipc.h"

#include <fcntl.h>
#include <mqueue.h>
#include <poll.h>
#include <semaphore.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "platform/error/LastError.h"
#include "platform/files/FaultHook.h"
#include "platform/log/PlatformLog.h"
#include "platform/messages/Messages.h"
#include "platform/threads/Event.h"

namespace plat {

namespace {

// The host's limit of messages per queue.
constexpr char kMsgMaxFile[] = "/proc/sys/fs/mqueue/msg_max";
// Where glibc keeps the named semaphores.
constexpr char kSemaphoreFolder[] = "/dev/shm/sem.";
// The bytes of one notice record.
constexpr size_t kNoticeRecord = 8;
// The most peers a listener keeps at once; a further one is closed.
constexpr size_t kMaxPeers = 16;

// The handheld's error number of a host error of these objects.
uint32_t HandheldError(int error)
{
    switch (error) {
    case EBADF: return kErrorInvalidHandle;
    case ETIMEDOUT:
    case EAGAIN: return kErrorTimeout;
    case EMSGSIZE: return kErrorInsufficientBuffer;
    case EACCES:
    case EPERM: return kErrorAccessDenied;
    default: return static_cast<uint32_t>(error);
    }
}

void Fail(int error) { SetLastError(HandheldError(error)); }

// One log line: the text, the object's name and the host's error text.
void Log(const char* what, const std::string& name, int error)
{
    std::string line = std::string(what) + " " + name;
    if (error) line += std::string(": ") + std::strerror(error);
    LogLine(line.c_str());
}

// Whether the status is of an object of this user that no one else may use.
bool OwnerOnly(const struct stat& st) { return st.st_uid == geteuid() && (st.st_mode & 077) == 0; }

// The absolute time ms milliseconds from now on the real-time clock, as the timed calls take it.
timespec Deadline(uint32_t ms)
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    t.tv_sec += ms / 1000;
    t.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
    if (t.tv_nsec >= 1000000000L) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000L;
    }
    return t;
}

// The depth of a new queue: kQueueDepth, or the host's msg_max when that is lower.
long QueueDepth()
{
    long depth = kQueueDepth;
    if (FILE* f = std::fopen(kMsgMaxFile, "r")) {
        long max = 0;
        if (std::fscanf(f, "%ld", &max) == 1 && max > 0 && max < depth) depth = max;
        std::fclose(f);
    }
    return depth;
}

// A folder of this user that no one else may enter (not a link).
bool OwnFolder(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && OwnerOnly(st);
}

}  // namespace

std::string UserObjectName(const char* name)
{
    return "/" + std::string(name ? name : "") + "." + std::to_string(geteuid());
}

// ---- Message queues ----

bool MessageQueue::Open(const char* name, bool forReading)
{
    Close();
    const std::string host = UserObjectName(name);
    mq_attr attr{};
    attr.mq_maxmsg = QueueDepth();
    attr.mq_msgsize = static_cast<long>(kQueueMessageMax);
    const int flags = (forReading ? O_RDONLY : O_WRONLY) | O_CREAT | O_CLOEXEC;
    const mqd_t q = mq_open(host.c_str(), flags, 0600, &attr);
    if (q == static_cast<mqd_t>(-1)) {
        const int error = errno;
        Log("Cannot open message queue", host, error);
        Fail(error);
        return false;
    }
    struct stat st {};
    mq_attr actual{};
    if (fstat(q, &st) != 0 || !OwnerOnly(st) || mq_getattr(q, &actual) != 0) {
        Log("Message queue refused (another user's, or open to others)", host, 0);
        mq_close(q);
        SetLastError(kErrorAccessDenied);
        return false;
    }
    mq = q;
    messageSize = static_cast<size_t>(actual.mq_msgsize);
    return true;
}

int MessageQueue::Read(char* buffer, size_t max, uint32_t timeoutMs)
{
    if (TakeFault(Fault::QueueRead)) {
        Fail(errno);
        return -1;
    }
    if (mq < 0) {
        Fail(EBADF);
        return -1;
    }
    std::vector<char> message(messageSize);
    const timespec until = Deadline(timeoutMs);
    ssize_t n;
    do {
        n = mq_timedreceive(mq, message.data(), message.size(), nullptr, &until);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        Fail(errno);
        return -1;
    }
    const size_t copied = static_cast<size_t>(n) < max ? static_cast<size_t>(n) : max;
    if (copied > 0) std::memcpy(buffer, message.data(), copied);
    return static_cast<int>(copied);
}

bool MessageQueue::Write(const char* data, size_t n, uint32_t timeoutMs)
{
    if (mq < 0) {
        Fail(EBADF);
        return false;
    }
    const timespec until = Deadline(timeoutMs);
    int r;
    do {
        r = mq_timedsend(mq, n ? data : "", n, 0, &until);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        Fail(errno);
        return false;
    }
    return true;
}

void MessageQueue::Close()
{
    if (mq < 0) return;
    mq_close(mq);
    mq = -1;
    messageSize = 0;
}

void MessageQueue::Unlink(const char* name) { mq_unlink(UserObjectName(name).c_str()); }

// ---- Named events ----

bool NamedEvent::Open(const char* name)
{
    Close();
    const std::string host = UserObjectName(name);
    sem_t* s = sem_open(host.c_str(), O_CREAT, 0600, 0);
    if (s == SEM_FAILED) {
        const int error = errno;
        Log("Cannot open event", host, error);
        Fail(error);
        return false;
    }
    // The semaphore's file; its owner and mode are the object's.
    struct stat st {};
    const std::string file = kSemaphoreFolder + host.substr(1);
    if (lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !OwnerOnly(st)) {
        Log("Event refused (another user's, or open to others)", host, 0);
        sem_close(s);
        SetLastError(kErrorAccessDenied);
        return false;
    }
    sem = s;
    return true;
}

bool NamedEvent::Set()
{
    if (sem == nullptr) return false;
    sem_t* s = static_cast<sem_t*>(sem);
    int value = 0;
    if (sem_getvalue(s, &value) == 0 && value > 0) return true;
    return sem_post(s) == 0;
}

uint32_t NamedEvent::Wait(uint32_t ms)
{
    if (sem == nullptr) return kWaitFailed;
    const timespec until = Deadline(ms);
    int r;
    do {
        r = sem_timedwait(static_cast<sem_t*>(sem), &until);
    } while (r != 0 && errno == EINTR);
    if (r == 0) return kWaitSignalled;
    return errno == ETIMEDOUT ? kWaitTimeout : kWaitFailed;
}

void NamedEvent::Close()
{
    if (sem == nullptr) return;
    sem_close(static_cast<sem_t*>(sem));
    sem = nullptr;
}

void NamedEvent::Unlink(const char* name) { sem_unlink(UserObjectName(name).c_str()); }

// ---- The notice socket ----

std::string UserSocketFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && OwnFolder(runtime)) return runtime;
    const std::string own = "/tmp/orvex-" + std::to_string(geteuid());
    if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) {
        Log("Cannot make the socket folder", own, errno);
        return std::string();
    }
    if (!OwnFolder(own)) {
        Log("Socket folder refused (another user's, or open to others)", own, 0);
        return std::string();
    }
    return own;
}

std::string NoticeSocketPath(const char* name)
{
    const std::string folder = UserSocketFolder();
    return folder.empty() ? folder : folder + "/" + (name ? name : "");
}

// What the listening thread holds: the socket, the stop pipe, the peers with their partial
// records, and where notices go.
struct NoticeListener::State {
    int listener = -1;
    int stopPipe[2] = {-1, -1};
    HWND window = nullptr;
    uint32_t message = 0;
    std::thread thread;

    struct Peer {
        int fd;
        unsigned char record[kNoticeRecord];
        size_t have;
    };
    std::vector<Peer> peers;

    // Takes a new peer when it runs as this user; closes it otherwise.
    void Accept()
    {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        ucred cred{};
        socklen_t len = sizeof cred;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != geteuid()) {
            LogLine(("Notice from another user refused (uid " + std::to_string(cred.uid) + ")").c_str());
            close(fd);
            return;
        }
        if (peers.size() >= kMaxPeers) {
            close(fd);
            return;
        }
        peers.push_back({fd, {}, 0});
    }

    // Reads what the peer sent, posting each whole record; false when it hung up or failed.
    bool Read(Peer& p)
    {
        for (;;) {
            const ssize_t n = read(p.fd, p.record + p.have, kNoticeRecord - p.have);
            if (n == 0) return false;
            if (n < 0) return errno == EAGAIN || errno == EINTR;
            p.have += static_cast<size_t>(n);
            if (p.have < kNoticeRecord) continue;
            p.have = 0;
            const uint32_t w = p.record[0] | p.record[1] << 8 | p.record[2] << 16 | uint32_t(p.record[3]) << 24;
            const uint32_t l = p.record[4] | p.record[5] << 8 | p.record[6] << 16 | uint32_t(p.record[7]) << 24;
            PostMessageW(window, message, w, static_cast<intptr_t>(l));
        }
    }

    void Run()
    {
        for (;;) {
            std::vector<pollfd> fds;
            fds.push_back({stopPipe[0], POLLIN, 0});
            fds.push_back({listener, POLLIN, 0});
            for (const Peer& p : peers) fds.push_back({p.fd, POLLIN, 0});
            if (poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[0].revents) return;
            for (size_t i = peers.size(); i-- > 0;) {
                if (fds[i + 2].revents == 0) continue;
                if (!Read(peers[i])) {
                    close(peers[i].fd);
                    peers.erase(peers.begin() + static_cast<long>(i));
                }
            }
            if (fds[1].revents & POLLIN) Accept();
        }
    }

    ~State()
    {
        for (const Peer& p : peers) close(p.fd);
        if (listener >= 0) close(listener);
        for (int fd : stopPipe)
            if (fd >= 0) close(fd);
    }
};

bool NoticeListener::Start(const char* name, HWND window, uint32_t message)
{
    if (state) return false;
    const std::string socketPath = NoticeSocketPath(name);
    sockaddr_un address{};
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) {
        Log("No folder for the notice socket", socketPath, 0);
        return false;
    }
    auto s = std::make_unique<State>();
    s->window = window;
    s->message = message;
    if (pipe2(s->stopPipe, O_CLOEXEC) != 0) return false;
    s->listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s->listener < 0) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size());
    // A socket left by a former run goes; the folder is this user's alone.
    unlink(socketPath.c_str());
    const mode_t mask = umask(0177);
    const int bound = bind(s->listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    umask(mask);
    if (bound != 0 || listen(s->listener, 8) != 0) {
        Log("Cannot listen on", socketPath, errno);
        return false;
    }
    State* raw = s.get();
    s->thread = std::thread([raw] { raw->Run(); });
    state = s.release();
    path = socketPath;
    return true;
}

void NoticeListener::Stop()
{
    if (!state) return;
    const char stop = 1;
    if (write(state->stopPipe[1], &stop, 1) != 1) LogLine("Cannot stop the notice listener");
    if (state->thread.joinable()) state->thread.join();
    delete state;
    state = nullptr;
    unlink(path.c_str());
    path.clear();
}

}  // namespace plat
