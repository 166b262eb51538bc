// The serial port over a pseudo-terminal: raw bytes both ways, reads bounded by a second,
// exclusive use, and the calls of a closed port.
#include "platform/serial/SerialPort.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "support/PseudoTerminal.h"

namespace {

using Reloj = std::chrono::steady_clock;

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
    ASSERT_TRUE(pty.Escribe(bytes));
    std::string leido;
    char buf[64];
    const Reloj::time_point t = Reloj::now();
    while (leido.size() < bytes.size() && MsDesde(t) < 2000) {
        const int n = port.Read(buf, sizeof buf, 200);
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
    EXPECT_FALSE(port.Open(pty.Ruta().c_str(), 12345)) << "a speed the line does not offer";
    EXPECT_FALSE(port.IsOpen());
    ASSERT_TRUE(port.Open(pty.Ruta().c_str(), 115200));
    EXPECT_TRUE(port.SetSpeed(4800));
    EXPECT_FALSE(port.SetSpeed(1000));
    EXPECT_FALSE(port.Open(pty.Ruta().c_str(), 4800)) << "open already";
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

}  // namespace
