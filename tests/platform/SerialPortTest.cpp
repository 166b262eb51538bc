// The serial port over a pseudo-terminal: raw bytes both ways, reads bounded by a second and by
// their time-outs, escape functions, purges, exclusive use, the calls of a closed port and the
// fault switch.
#include "platform/serial/SerialPort.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/files/FaultSwitchFake.h"
#include "support/PseudoTerminal.h"

namespace {

using Reloj = std::chrono::steady_clock;

// Whole milliseconds since t, rounded down. The steady clock keeps the measure right when the
// system time is changed during a test.
int64_t MsDesde(Reloj::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Reloj::now() - t).count();
}

TEST(PlatSerialPort, RawBytesBothWays)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.Abierto());
    plat::SerialPort port;
    ASSERT_TRUE(port.Open(pty.Ruta().c_str(), 4800));
    // Control characters and NUL pass as they are: no line discipline in between.
    const std::string bytes("$GP\r\n\0\x03\x11\x13*", 11);
    // Eleven bytes go out, the last being the NUL that closes the literal. A terminal in its usual
    // mode would act on several of them: 0x03 interrupts, 0x11 and 0x13 are XON and XOFF, and CR
    // may turn into LF.
    ASSERT_TRUE(pty.Escribe(bytes));
    std::string leido;
    char buf[64];
    const Reloj::time_point t = Reloj::now();
    // One read may bring just part of the bytes, so the pieces are gathered until the count is
    // reached or two seconds have passed.
    while (leido.size() < bytes.size() && MsDesde(t) < 2000) {
        const int n = port.Read(buf, sizeof buf, 200);
        // Stops at -1, which the cast below would turn into a huge length.
        ASSERT_GE(n, 0);
        leido.append(buf, static_cast<size_t>(n));
    }
    EXPECT_EQ(leido, bytes);
    ASSERT_TRUE(port.Write("$PGRMO,,3*", 10));
    EXPECT_EQ(pty.Lee(1000), "$PGRMO,,3*");
    EXPECT_TRUE(port.Write("", 0));
}

TEST(PlatSerialPort, AReadWaitsAtMostASecond)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.Abierto());
    plat::SerialPort port;
    ASSERT_TRUE(port.Open(pty.Ruta().c_str(), 9600));
    char buf[16];
    const Reloj::time_point t = Reloj::now();
    // A minute is asked for, yet the read gives up after about a second. A time-out with no bytes
    // is 0, as distinct from the -1 of an error.
    EXPECT_EQ(port.Read(buf, sizeof buf, 60000), 0);
    const int64_t ms = MsDesde(t);
    EXPECT_GE(ms, 900);
    EXPECT_LT(ms, 1800);
}

TEST(PlatSerialPort, SpeedsAndExclusiveUse)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.Abierto());
    plat::SerialPort port;
    // A refused speed must also leave the port closed, or the Open with a valid speed further down
    // would fail as open already.
    EXPECT_FALSE(port.Open(pty.Ruta().c_str(), 12345)) << "a speed the line does not offer";
    EXPECT_FALSE(port.IsOpen());
    ASSERT_TRUE(port.Open(pty.Ruta().c_str(), 115200));
    EXPECT_TRUE(port.SetSpeed(4800));
    EXPECT_FALSE(port.SetSpeed(1000));
    EXPECT_FALSE(port.Open(pty.Ruta().c_str(), 4800)) << "open already";
    // Linux lets a privileged process open a terminal that is held in exclusive mode, so the
    // refusal cannot be expected when the tests run as root.
    if (geteuid() != 0) {
        plat::SerialPort second;
        EXPECT_FALSE(second.Open(pty.Ruta().c_str(), 4800)) << "taken for exclusive use";
    }
    port.Close();
    plat::SerialPort again;
    EXPECT_TRUE(again.Open(pty.Ruta().c_str(), 4800)) << "free again once closed";
}

TEST(PlatSerialPort, ClosedAndMissingPorts)
{
    plat::SerialPort port;
    char buf[4];
    EXPECT_EQ(port.Read(buf, sizeof buf, 10), -1);
    EXPECT_FALSE(port.Write("x", 1));
    EXPECT_FALSE(port.Open("/nonexistent/ttyS9", 4800));
    port.Close();  // closing a closed port is harmless
}

// A read returns at the gap after its bytes (the read interval), else at its total: the constant
// plus the multiplier per byte asked, at most the caller's limit.
TEST(PlatSerialPort, ReadTimeOuts)
{
    // One row: the time-outs set, the limit passed to Read, the bytes expected, and the elapsed
    // time, from desde up to but not including hasta.
    struct Caso {
        const char* nombre;
        plat::SerialTimeouts t;
        uint32_t limite;
        const char* leido;
        int64_t desde, hasta;  // ms
    };
    // In the time-outs the first three numbers are the read interval, the multiplier and the
    // constant. "abc" waits before the read and "def" comes 300 ms later. A 50 ms gap ends the
    // first read long before "def"; the 600 ms constant lets the second one take both. The
    // multiplier gives the same total, 20 ms times the 30 bytes asked. In the last row the limit
    // of 150 ms wins over the constant of 900.
    const Caso casos[] = {
        {"the gap ends it", {50, 0, 600, 0, 1000}, 1000, "abc", 30, 250},
        {"no interval: the total", {0, 0, 600, 0, 1000}, 1000, "abcdef", 550, 900},
        {"the multiplier", {0, 20, 0, 0, 1000}, 1000, "abcdef", 550, 900},
        {"the caller's limit", {0, 0, 900, 0, 1000}, 150, "abc", 100, 300},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PseudoTerminal pty;
        ASSERT_TRUE(pty.Abierto());
        plat::SerialPort port;
        ASSERT_TRUE(port.Open(pty.Ruta().c_str(), 9600));
        ASSERT_TRUE(port.SetTimeouts(c.t));
        plat::SerialTimeouts leidos;
        ASSERT_TRUE(port.GetTimeouts(leidos));
        EXPECT_EQ(leidos.readTotalConstant, c.t.readTotalConstant);
        ASSERT_TRUE(pty.Escribe("abc"));
        std::thread tarde([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            pty.Escribe("def");
        });
        // The size matters: the multiplier counts the bytes asked for, not those received.
        char buf[30];
        const Reloj::time_point t = Reloj::now();
        const int n = port.Read(buf, sizeof buf, c.limite);
        const int64_t ms = MsDesde(t);
        // Joined before the next ASSERT, because a fatal failure returns from the test and
        // destroying a thread still joinable ends the program. The thread also uses pty, which
        // must outlive it.
        tarde.join();
        ASSERT_GE(n, 0);
        EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), c.leido);
        EXPECT_GE(ms, c.desde);
        EXPECT_LT(ms, c.hasta);
    }
}

TEST(PlatSerialPort, EscapeFunctionsAndPurges)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.Abierto());
    plat::SerialPort port;
    EXPECT_FALSE(port.Escape(plat::kSerialSetDtr));
    EXPECT_FALSE(port.Purge(plat::SerialQueue::Input));
    ASSERT_TRUE(port.Open(pty.Ruta().c_str(), 9600));
    // Cleared so that the ENOTTY checked below comes from this call and not from an earlier one.
    errno = 0;
    EXPECT_FALSE(port.Escape(plat::kSerialSetDtr)) << "a pseudo-terminal has no modem lines";
    EXPECT_EQ(errno, ENOTTY);
    EXPECT_FALSE(port.Escape(7));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_TRUE(port.Escape(plat::kSerialSetXoff));
    // Undoes the XOFF just before it, so the line is not left with its output held.
    EXPECT_TRUE(port.Escape(plat::kSerialSetXon));
    // A purge of the input drops what came and was not read.
    ASSERT_TRUE(pty.Escribe("dropped"));
    // Gives the bytes time to reach the port's input. Were the purge to run first, they would
    // arrive afterwards and the read below would find them.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(port.Purge(plat::SerialQueue::Input));
    EXPECT_TRUE(port.Purge(plat::SerialQueue::Output));
    char buf[16];
    EXPECT_EQ(port.Read(buf, sizeof buf, 100), 0);
}

// The fault switch fails the next call of each kind once, with its error.
TEST(PlatSerialPort, TheFaultSwitchFailsTheNextCallOfAKind)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.Abierto());
    plat::SerialPort port;
    plat::ArmFault(plat::Fault::SerialOpen, EACCES);
    EXPECT_FALSE(port.Open(pty.Ruta().c_str(), 9600));
    EXPECT_EQ(errno, EACCES);
    ASSERT_TRUE(port.Open(pty.Ruta().c_str(), 9600));
    char buf[4];
    plat::ArmFault(plat::Fault::SerialRead, EIO);
    EXPECT_EQ(port.Read(buf, sizeof buf, 10), -1);
    EXPECT_EQ(errno, EIO);
    // 0 is an ordinary time-out with nothing to read, which shows that the fault was used up by
    // the call before.
    EXPECT_EQ(port.Read(buf, sizeof buf, 10), 0);
    plat::ArmFault(plat::Fault::SerialWrite, EIO);
    EXPECT_FALSE(port.Write("x", 1));
    EXPECT_TRUE(port.Write("x", 1));
    plat::ArmFault(plat::Fault::SerialTimeouts, EIO);
    EXPECT_FALSE(port.SetTimeouts(plat::SerialTimeouts()));
    EXPECT_TRUE(port.SetTimeouts(plat::SerialTimeouts()));
    plat::ArmFault(plat::Fault::SerialPurge, EIO);
    EXPECT_FALSE(port.Purge(plat::SerialQueue::Output));
    EXPECT_TRUE(port.Purge(plat::SerialQueue::Output));
    // Leaves no armed fault behind for the tests that follow, even if an expectation above did not
    // hold.
    plat::ClearFaults();
}

}  // namespace
