// libFuzzer entry for the port mapping: the first line of the input is the value of XQM_COM3, the rest the
// mapping file "serial-ports.txt", on a system with a built-in port and two USB adapters. Nothing may crash or
// trip a sanitizer; the port list holds distinct "COMn" names in number order, and the scan is stable: the
// lines it adds to the mapping file give the same numbering at the next scan.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/os/SerialPortNames.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const TFuzzFolder Folder("fuzz_serial_ports");

// The system below the fuzz folder, made once: /dev/ttyS0 with hardware, two adapters with by-id names.
const std::string& SystemRoot()
{
    static const std::string root = [] {
        namespace fs = std::filesystem;
        const fs::path system = Folder.File("system");
        fs::create_directories(system / "dev/serial/by-id");
        fs::create_directories(system / "sys/class/tty/ttyS0");
        std::ofstream(system / "sys/class/tty/ttyS0/type") << "4\n";
        for (const char* node : {"ttyS0", "ttyUSB0", "ttyUSB1"})
            std::ofstream(system / "dev" / node).put('\0');
        fs::create_symlink("../../ttyUSB0", system / "dev/serial/by-id/usb-Receiver-if00");
        fs::create_symlink("../../ttyUSB1", system / "dev/serial/by-id/usb-Sounder-if00");
        fs::create_directories(Folder.File("root"));
        ::setenv("XQM_ROOT", Folder.File("root").c_str(), 1);
        return system.string();
    }();
    return root;
}

std::vector<std::string> Numbering()
{
    std::vector<std::string> names;
    int previous = 0;
    for (const TSerialPortEntry& entry : ScanSerialPorts(SystemRoot())) {
        const int number = entry.Name.rfind("COM", 0) == 0 ? std::atoi(entry.Name.c_str() + 3) : 0;
        if (number <= previous || entry.Name != "COM" + std::to_string(number))
            std::abort();
        previous = number;
        names.push_back(entry.Name + "=" + entry.Device);
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    SystemRoot();
    // An absolute device path is taken below the made-up system, so that the real /dev (where other programs'
    // pseudo-terminals come and go) cannot change the numbering between two scans.
    std::string com3 = input.substr(0, newline);
    if (!com3.empty() && com3[0] == '/')
        com3 = SystemRoot() + com3;
    ::setenv("XQM_COM3", com3.c_str(), 1);
    const std::string mapping = newline == std::string::npos ? std::string() : input.substr(newline + 1);
    WriteFuzzInput(SerialPortMapFile(), reinterpret_cast<const std::uint8_t*>(mapping.data()), mapping.size());
    const std::vector<std::string> first = Numbering();
    if (Numbering() != first)
        std::abort();
    return 0;
}
