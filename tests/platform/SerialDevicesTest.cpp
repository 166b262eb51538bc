/*
 * Lists serial devices from a temporary /dev and /sys tree and checks which nodes count, what port
 * number and description they get, and how a number leads back to a device. The two roots are set
 * through calls into the platform layer, so the fixture builds its tree first, redirects the
 * roots, and puts them back before removing the tree. Tests fill the tree with small helpers and
 * then call the listing or the lookup. A caller may add a semicolon-separated list of extra paths,
 * which are numbered from 400.
 */
#include "platform/serial/SerialDevices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A /dev and a /sys tree in a temporary folder, read in place of the host's.
class SerialDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char templ[] = "/tmp/orvex-serial-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        top = templ;
        dev = top + "/dev";
        sys = top + "/sys";
        std::filesystem::create_directories(dev + "/serial/by-id");
        std::filesystem::create_directories(sys + "/class/tty");
        plat::SetSerialRoots(dev, sys);
    }
    void TearDown() override
    {
        // Without this, later tests in the same process would still read a folder that is about to
        // be removed.
        plat::ResetSerialRoots();
        std::filesystem::remove_all(top);
    }

    // A device node (a plain file serves) in /dev.
    void Device(const std::string& name) const { std::ofstream(dev + "/" + name) << ""; }
    // The sysfs type of a standard port.
    void Type(const std::string& name, const std::string& type) const
    {
        std::filesystem::create_directories(sys + "/class/tty/" + name);
        std::ofstream(sys + "/class/tty/" + name + "/type") << type << "\n";
    }
    // A /dev/serial/by-id link to a device, relative as udev makes them.
    void ById(const std::string& link, const std::string& target) const
    {
        // The link text is resolved from the folder that holds the link: from dev/serial/by-id,
        // ../../ttyUSB1 is dev/ttyUSB1. The target need not exist, so a dangling link can be made
        // too.
        std::filesystem::create_symlink("../../" + target, dev + "/serial/by-id/" + link);
    }

    // ASCII text as UTF-16.
    static std::u16string W(const std::string& s) { return std::u16string(s.begin(), s.end()); }

    static std::vector<int> Ports(const std::vector<plat::SerialDevice>& devices)
    {
        std::vector<int> ports;
        for (const plat::SerialDevice& d : devices) ports.push_back(d.port);
        return ports;
    }

    std::string top, dev, sys;
};

TEST_F(SerialDevicesTest, EachKindOfDeviceHasItsBlockOfPortNumbers)
{
    Device("ttyS0");
    Type("ttyS0", "4");
    Device("ttyS1");
    Type("ttyS1", "0");  // no UART behind it
    Device("ttyS2");     // sysfs says nothing
    Device("ttyS12");
    Type("ttyS12", "1");
    Device("ttyUSB0");
    Device("ttyUSB7");
    Device("ttyACM3");
    Device("rfcomm0");
    // Names outside the table.
    for (const char* n : {"ttyUSB100", "ttyUSB01", "ttyUSBx", "ttyUSB", "tty0", "ttyAMA0", "ttyS0x"}) Device(n);
    std::filesystem::create_directory(dev + "/ttyACM1");  // a folder is no device

    const std::vector<plat::SerialDevice> devices = plat::ListSerialDevices(nullptr);
    // ttyS keeps its own number, ttyUSB adds 100, ttyACM 200 and rfcomm 300, so ttyUSB7 is 107 and
    // ttyACM3 is 203. ttyS1 with type 0 and ttyS2 without a type are left out, as is the folder
    // that would have been 201.
    EXPECT_EQ(Ports(devices), (std::vector<int>{0, 12, 100, 107, 203, 300}));
    ASSERT_EQ(devices.size(), 6u);
    EXPECT_EQ(devices[0].path, dev + "/ttyS0");
    EXPECT_EQ(devices[4].path, dev + "/ttyACM3");
}

TEST_F(SerialDevicesTest, TheDescriptionNamesTheDeviceAndItsById)
{
    Device("ttyUSB0");
    Device("ttyUSB1");
    Device("ttyACM0");
    ById("usb-FTDI_FT232R_USB_UART_A1-if00-port0", "ttyUSB1");
    ById("usb-u-blox_GNSS_receiver-if00", "ttyACM0");
    // Nothing stands behind this link, and a link alone must not make port 109 appear.
    ById("usb-Dangling-if00", "ttyUSB9");

    const std::vector<plat::SerialDevice> devices = plat::ListSerialDevices(nullptr);
    ASSERT_EQ(Ports(devices), (std::vector<int>{100, 101, 200}));
    EXPECT_EQ(devices[0].description, W(dev + "/ttyUSB0"));
    EXPECT_EQ(devices[1].description, W(dev + "/ttyUSB1 (usb-FTDI_FT232R_USB_UART_A1-if00-port0)"));
    EXPECT_EQ(devices[2].description, W(dev + "/ttyACM0 (usb-u-blox_GNSS_receiver-if00)"));
}

TEST_F(SerialDevicesTest, ExtraPathsFollowInTheirOrderAndMissingOnesAreNotListed)
{
    Device("ttyUSB0");
    const std::string a = top + "/pts-a";
    const std::string b = top + "/pts-b";
    std::ofstream(a) << "";
    std::ofstream(b) << "";
    std::filesystem::create_directory(top + "/folder");
    // Empty parts and blanks at either end do not count; a missing path keeps its number.
    const std::string extra = " " + a + " ;;" + top + "/missing;" + top + "/folder;" + b + ";";
    // Kept in a named variable because the calls below take a bare pointer into it.
    const std::u16string wide = W(extra);

    const std::vector<plat::SerialDevice> devices = plat::ListSerialDevices(wide.c_str());
    // Counting the parts that are not empty gives a 400, the missing path 401, the folder 402 and
    // b 403. Numbers are given before existence is checked, so b stays 403 whether or not the
    // missing path turns up.
    ASSERT_EQ(Ports(devices), (std::vector<int>{100, 400, 403}));
    EXPECT_EQ(devices[1].path, a);
    EXPECT_EQ(devices[2].path, b);

    plat::SerialDevice found;
    ASSERT_TRUE(plat::FindSerialDevice(403, wide.c_str(), found));
    EXPECT_EQ(found.path, b);
    EXPECT_FALSE(plat::FindSerialDevice(401, wide.c_str(), found));
    // The extra numbers mean something only together with the list, so the same 403 finds nothing
    // without it.
    EXPECT_FALSE(plat::FindSerialDevice(403, nullptr, found));
}

TEST_F(SerialDevicesTest, NegativeNumbersAndAbsentPortsNameNoDevice)
{
    Device("ttyS0");
    Type("ttyS0", "4");
    plat::SerialDevice found;
    ASSERT_TRUE(plat::FindSerialDevice(0, nullptr, found));
    EXPECT_EQ(found.path, dev + "/ttyS0");
    // 1 and 100 are well-formed numbers whose devices are not in this tree, and 499 lies among the
    // extra paths, of which none are given.
    for (int port : {-1, -100, -101, -102, -103, -104, 1, 100, 499})
        EXPECT_FALSE(plat::FindSerialDevice(port, nullptr, found)) << port;
}

TEST_F(SerialDevicesTest, AMissingDevFolderListsNothing)
{
    plat::SetSerialRoots(top + "/none", top + "/none");
    EXPECT_TRUE(plat::ListSerialDevices(u"").empty());
}

}  // namespace
