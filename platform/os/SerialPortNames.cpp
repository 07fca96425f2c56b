#include "platform/os/SerialPortNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/os/DataRoot.h"
#include "platform/vcl/SysUtils.h"

namespace {

namespace fs = std::filesystem;

const char* const EnvironmentPrefix = "XQM_COM";

// The number of a "COMn" name (any case), 0 when the text is not one.
int PortNumber(const String& name)
{
    if (name.size() < 4 || name.size() > 8)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (std::toupper(static_cast<unsigned char>(name[static_cast<size_t>(i)])) != "COM"[i])
            return 0;
    int number = 0;
    for (size_t i = 3; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return 0;
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

String PortName(int number)
{
    return "COM" + std::to_string(number);
}

String Stripped(const String& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == String::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool DeviceExists(const String& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// The path with links resolved, so /dev/serial/by-id/... and /dev/ttyUSB0 compare equal.
String Canonical(const String& path)
{
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    return error ? path : resolved.string();
}

using TPortTable = std::map<int, TSerialPortEntry>;

// Whether the device path of a mapping line was cut short (a full disk while an older version appended it):
// it names a folder, or it does not exist and ends in a separator or an entry of its folder begins with its
// last part ("/dev/ser" beside "/dev/serial"). Such a line must not hold its number, or every adapter would
// move up one. The whole name of an adapter that is unplugged now keeps its number.
bool CutShort(const String& device)
{
    struct stat info {};
    if (::stat(device.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    if (device.back() == '/')
        return true;
    const fs::path path(device);
    const String last = path.filename().string();
    std::error_code error;
    for (fs::directory_iterator it(path.parent_path(), error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().compare(0, last.size(), last) == 0)
            return true;
    return false;
}

// Ports named by the mapping file, then by the environment, which wins.
TPortTable ExplicitPorts()
{
    TPortTable ports;
    // Read through the one reader of files: a folder or a FIFO in the file's place gives no lines, never a wait.
    String text;
    ReadFileBytes(SerialPortMapFile(), text);
    std::istringstream file(text);
    for (String line; std::getline(file, line);) {
        line = Stripped(line);
        const size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == String::npos)
            continue;
        const int number = PortNumber(Stripped(line.substr(0, equals)));
        const String device = Stripped(line.substr(equals + 1));
        if (number > 0 && !device.empty() && !CutShort(device))
            ports[number] = {PortName(number), device, "mapping file"};
    }
    const size_t prefixLength = String(EnvironmentPrefix).size();
    for (char** variable = environ; variable && *variable; ++variable) {
        const String entry = *variable;
        const size_t equals = entry.find('=');
        if (equals == String::npos || entry.compare(0, prefixLength, EnvironmentPrefix) != 0)
            continue;
        const int number = PortNumber(entry.substr(prefixLength - 3, equals - (prefixLength - 3)));
        const String device = entry.substr(equals + 1);
        if (number > 0 && !device.empty())
            ports[number] = {PortName(number), device, "environment"};
    }
    return ports;
}

// The number in a device name after its prefix ("ttyUSB12" -> 12), -1 when it has none.
int DeviceNumber(const String& name, const String& prefix)
{
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const String digits = name.substr(prefix.size());
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    return std::stoi(digits);
}

std::vector<String> FolderEntries(const String& folder)
{
    std::vector<String> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Devices /dev/<prefix>N in the order of N.
std::vector<std::pair<int, String>> NumberedDevices(const String& devFolder, const String& prefix)
{
    std::vector<std::pair<int, String>> devices;
    for (const String& name : FolderEntries(devFolder))
        if (const int number = DeviceNumber(name, prefix); number >= 0)
            devices.emplace_back(number, devFolder + "/" + name);
    std::sort(devices.begin(), devices.end());
    return devices;
}

// Built-in ports: the kernel creates ttyS0..ttyS31 whether or not there is a UART; the type attribute
// tells (0 = no hardware).
std::vector<std::pair<int, String>> BuiltInPorts(const String& systemRoot)
{
    std::vector<std::pair<int, String>> ports;
    for (const auto& [number, device] : NumberedDevices(systemRoot + "/dev", "ttyS")) {
        std::ifstream typeFile(systemRoot + "/sys/class/tty/ttyS" + std::to_string(number) + "/type");
        int type = 0;
        if (typeFile >> type && type > 0)
            ports.emplace_back(number, device);
    }
    return ports;
}

String ByIdFolder(const String& systemRoot)
{
    return systemRoot + "/dev/serial/by-id";
}

std::vector<String> UsbAdapters(const String& systemRoot)
{
    std::vector<String> adapters;
    const String byId = ByIdFolder(systemRoot);
    for (const String& name : FolderEntries(byId))
        adapters.push_back(byId + "/" + name);
    for (const char* prefix : {"ttyACM", "ttyUSB"})
        for (const auto& device : NumberedDevices(systemRoot + "/dev", prefix))
            adapters.push_back(device.second);
    return adapters;
}

// Adds "COMn=device" to the mapping file for the given numbers, so that an adapter keeps its number when
// other adapters come or go (as Windows keeps a COM number per device): a saved "COM2" must not open another
// device. Only in an existing data root. The file is replaced whole, so it holds the old lines or the old and
// the new ones; a file that cannot be written leaves the numbers as they are now.
void RememberPorts(TPortTable& ports, const std::vector<int>& numbers)
{
    if (numbers.empty() || !fs::is_directory(DataRoot()))
        return;
    String text;
    if (FileExists(SerialPortMapFile()) && !ReadFileBytes(SerialPortMapFile(), text))
        return;
    // A last line the user left without its line break (or with a lone CR, which does not end a line when
    // the file is read) is ended first, not joined to the new one.
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    for (const int number : numbers)
        text += ports[number].Name + "=" + ports[number].Device + "\r\n";
    if (!WriteFileAtomically(SerialPortMapFile(), text))
        return;
    for (const int number : numbers)
        ports[number].Source = "mapping file";
}

// Every port name with its device, existing or not.
TPortTable AllPorts(const String& systemRoot)
{
    TPortTable ports = ExplicitPorts();
    std::set<String> numbered;
    for (const auto& entry : ports)
        numbered.insert(Canonical(entry.second.Device));
    std::vector<String> waiting;
    for (const auto& [number, device] : BuiltInPorts(systemRoot)) {
        if (!numbered.insert(Canonical(device)).second)
            continue;
        if (ports.count(number + 1) == 0)
            ports[number + 1] = {PortName(number + 1), device, "automatic"};
        else
            waiting.push_back(device);
    }
    for (const String& device : UsbAdapters(systemRoot))
        if (numbered.insert(Canonical(device)).second)
            waiting.push_back(device);
    int next = 1;
    std::vector<int> remembered;
    const String byIdPrefix = ByIdFolder(systemRoot) + "/";
    for (const String& device : waiting) {
        while (ports.count(next) != 0)
            ++next;
        ports[next] = {PortName(next), device, "automatic"};
        if (device.compare(0, byIdPrefix.size(), byIdPrefix) == 0)
            remembered.push_back(next);
    }
    RememberPorts(ports, remembered);
    return ports;
}

}  // namespace

String SerialPortMapFile()
{
    return DataRoot() + "serial-ports.txt";
}

String SerialPortDevice(const String& portName)
{
    const int number = PortNumber(portName);
    if (number == 0)
        return "";
    const TPortTable ports = AllPorts("");
    const auto it = ports.find(number);
    return it == ports.end() ? "" : it->second.Device;
}

std::vector<TSerialPortEntry> ScanSerialPorts(const String& systemRoot)
{
    std::vector<TSerialPortEntry> result;
    for (const auto& entry : AllPorts(systemRoot))
        if (DeviceExists(entry.second.Device))
            result.push_back(entry.second);
    return result;
}

std::vector<TSerialPortEntry> SerialPortMap()
{
    return ScanSerialPorts("");
}

std::vector<String> SerialPortNames()
{
    std::vector<String> names;
    for (const TSerialPortEntry& entry : SerialPortMap())
        names.push_back(entry.Name);
    return names;
}
