// The inter-process objects of this user: queues that refuse an object open to others and
// honour the host's depth, reads cut at the caller's size with the handheld's error numbers, the
// auto-reset named event, the socket folder's checks and the notice records posted to a window,
// whole records only, however the peer splits its writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <mqueue.h>
#include <semaphore.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/error/LastError.h"
#include "platform/gdi/Gdi.h"
#include "platform/ipc/Ipc.h"
#include "platform/log/PlatformLog.h"
#include "platform/messages/Messages.h"
#include "platform/threads/Event.h"
#include "support/ScopedEnv.h"

using namespace plat;

namespace {

std::vector<std::string> lineas;
void Linea(const char* l) { lineas.push_back(l); }

// A name of this test process alone.
std::string Nombre(const char* base) { return std::string(base) + std::to_string(getpid()); }

// A private folder, removed at the end.
struct Carpeta {
    Carpeta()
    {
        char t[] = "/tmp/orvex-ipc-XXXXXX";
        ruta = mkdtemp(t);
    }
    ~Carpeta() { std::filesystem::remove_all(ruta); }
    std::string ruta;
};

}  // namespace

TEST(PlatIpc, QueuesCarryMessagesCutAtTheReadersSize)
{
    const std::string n = Nombre("OrvexIpcTestQ");
    MessageQueue escritor, lector;
    ASSERT_TRUE(lector.Open(n.c_str(), true));
    ASSERT_TRUE(escritor.Open(n.c_str(), false));
    struct stat st {};
    const std::string abierta = "/dev/mqueue" + UserObjectName(n.c_str());
    if (stat(abierta.c_str(), &st) == 0) {
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    const std::string mensaje(kQueueMessageMax, 'm');
    ASSERT_TRUE(escritor.Write(mensaje.data(), mensaje.size(), 50));
    ASSERT_TRUE(escritor.Write("", 0, 50));
    char b[200];
    EXPECT_EQ(lector.Read(b, sizeof b, 50), 200);
    EXPECT_EQ(lector.Read(b, sizeof b, 50), 0);
    EXPECT_EQ(lector.Read(b, sizeof b, 50), -1);
    EXPECT_EQ(GetLastError(), kErrorTimeout);
    // A message above the queue's size is refused.
    const std::string grande(kQueueMessageMax + 1, 'g');
    EXPECT_FALSE(escritor.Write(grande.data(), grande.size(), 50));
    lector.Close();
    EXPECT_EQ(lector.Read(b, sizeof b, 50), -1);
    EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
    EXPECT_FALSE(lector.IsOpen());
    MessageQueue::Unlink(n.c_str());
}

TEST(PlatIpc, QueuesAndEventsOpenToOthersAreRefused)
{
    lineas.clear();
    const LogSink antes = InstallLogSink(Linea);
    const std::string n = Nombre("OrvexIpcTestAbierta");
    const mqd_t q = mq_open(UserObjectName(n.c_str()).c_str(), O_RDWR | O_CREAT, 0600, nullptr);
    ASSERT_NE(q, static_cast<mqd_t>(-1));
    ASSERT_EQ(fchmod(q, 0622), 0);
    MessageQueue cola;
    EXPECT_FALSE(cola.Open(n.c_str(), true));
    EXPECT_EQ(GetLastError(), kErrorAccessDenied);
    EXPECT_FALSE(cola.IsOpen());
    mq_close(q);
    MessageQueue::Unlink(n.c_str());

    const std::string e = Nombre("OrvexIpcTestEvento");
    sem_t* s = sem_open(UserObjectName(e.c_str()).c_str(), O_CREAT, 0600, 0);
    ASSERT_NE(s, SEM_FAILED);
    ASSERT_EQ(chmod(("/dev/shm/sem." + UserObjectName(e.c_str()).substr(1)).c_str(), 0666), 0);
    NamedEvent evento;
    EXPECT_FALSE(evento.Open(e.c_str()));
    EXPECT_FALSE(evento.Set());
    sem_close(s);
    NamedEvent::Unlink(e.c_str());
    InstallLogSink(antes);
    EXPECT_EQ(lineas.size(), 2u);
}

// As root, objects of another user can be made: a queue handed to another user is refused, and
// a peer of another user that reaches the socket (its folder opened up by mistake) is closed
// unread.
TEST(PlatIpc, ObjectsAndPeersOfAnotherUserAreRefused)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    constexpr uid_t kOtro = 65534;
    const std::string n = Nombre("OrvexIpcTestAjena");
    const mqd_t q = mq_open(UserObjectName(n.c_str()).c_str(), O_RDWR | O_CREAT, 0600, nullptr);
    ASSERT_NE(q, static_cast<mqd_t>(-1));
    ASSERT_EQ(fchown(q, kOtro, kOtro), 0);
    MessageQueue cola;
    EXPECT_FALSE(cola.Open(n.c_str(), false));
    mq_close(q);
    MessageQueue::Unlink(n.c_str());

    Carpeta carpeta;
    ScopedEnv env("XDG_RUNTIME_DIR", carpeta.ruta.c_str());
    HWND ventana = CreateHeadlessWindow(4, 4);
    NoticeListener avisos;
    ASSERT_TRUE(avisos.Start("avisos", ventana, 0x4522));
    ASSERT_EQ(chmod(carpeta.ruta.c_str(), 0711), 0);
    ASSERT_EQ(chmod(avisos.Path().c_str(), 0666), 0);
    const pid_t hijo = fork();
    if (hijo == 0) {
        if (setgid(kOtro) != 0 || setuid(kOtro) != 0) _exit(2);
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strcpy(a.sun_path, avisos.Path().c_str());
        if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) _exit(3);
        const unsigned char r[8] = {15, 0, 0, 0, 3, 0, 0, 0};
        // The listener may have closed already: no SIGPIPE for that.
        (void)!send(s, r, sizeof r, MSG_NOSIGNAL);
        char b;
        // Closed by the listener: the read sees the end (or a reset).
        _exit(read(s, &b, 1) <= 0 ? 0 : 4);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MSG m{};
    EXPECT_FALSE(PeekMessageW(&m, ventana, 0x4522, 0x4522, PM_REMOVE));
    avisos.Stop();
    DestroyWindow(ventana);
}

TEST(PlatIpc, TheNamedEventIsSetOnlyWhileNotSet)
{
    const std::string e = Nombre("OrvexIpcTestAuto");
    NamedEvent a, b;
    ASSERT_TRUE(a.Open(e.c_str()));
    ASSERT_TRUE(b.Open(e.c_str()));
    EXPECT_EQ(b.Wait(0), kWaitTimeout);
    EXPECT_TRUE(a.Set());
    EXPECT_TRUE(a.Set());
    EXPECT_EQ(b.Wait(50), kWaitSignalled);
    EXPECT_EQ(b.Wait(20), kWaitTimeout);
    a.Close();
    EXPECT_EQ(a.Wait(0), kWaitFailed);
    NamedEvent::Unlink(e.c_str());
}

TEST(PlatIpc, TheSocketFolderIsThisUsersAlone)
{
    Carpeta propia;
    {
        ScopedEnv env("XDG_RUNTIME_DIR", propia.ruta.c_str());
        EXPECT_EQ(UserSocketFolder(), propia.ruta);
        EXPECT_EQ(NoticeSocketPath("s"), propia.ruta + "/s");
    }
    // A runtime folder others may enter, or none: the folder of ours in /tmp.
    const std::string nuestra = "/tmp/orvex-" + std::to_string(geteuid());
    ASSERT_EQ(chmod(propia.ruta.c_str(), 0755), 0);
    for (const char* valor : {propia.ruta.c_str(), static_cast<const char*>(nullptr), "relative"}) {
        ScopedEnv env("XDG_RUNTIME_DIR", valor);
        EXPECT_EQ(UserSocketFolder(), nuestra);
    }
    struct stat st {};
    ASSERT_EQ(lstat(nuestra.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(PlatIpc, NoticeRecordsArePostedToTheWindowWhole)
{
    Carpeta carpeta;
    ScopedEnv env("XDG_RUNTIME_DIR", carpeta.ruta.c_str());
    HWND ventana = CreateHeadlessWindow(4, 4);
    NoticeListener avisos;
    ASSERT_TRUE(avisos.Start("avisos", ventana, 0x4522));
    EXPECT_FALSE(avisos.Start("avisos", ventana, 0x4522));
    struct stat st {};
    ASSERT_EQ(stat(avisos.Path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);

    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strcpy(a.sun_path, avisos.Path().c_str());
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // Two records, the second split across writes, then half a record before hanging up.
    const unsigned char r[] = {15, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9, 9, 9};
    ASSERT_EQ(write(s, r, 12), 12);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(write(s, r + 12, 7), 7);
    close(s);
    std::vector<MSG> recibidos;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (recibidos.size() < 2 && std::chrono::steady_clock::now() < fin) {
        MSG m{};
        if (PeekMessageW(&m, ventana, 0x4522, 0x4522, PM_REMOVE)) recibidos.push_back(m);
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(recibidos.size(), 2u);
    EXPECT_EQ(recibidos[0].wParam, 15u);
    EXPECT_EQ(recibidos[0].lParam, 5);
    EXPECT_EQ(recibidos[1].wParam, 2u);
    EXPECT_EQ(static_cast<uint32_t>(recibidos[1].lParam), 0xFFFFFFFFu);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    MSG m{};
    EXPECT_FALSE(PeekMessageW(&m, ventana, 0x4522, 0x4522, PM_REMOVE));
    const std::string ruta = avisos.Path();
    avisos.Stop();
    EXPECT_TRUE(avisos.Path().empty());
    EXPECT_NE(access(ruta.c_str(), F_OK), 0);
    DestroyWindow(ventana);
}
