#include "platform/os/SerialPort.h"

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/os/SerialPortNames.h"
#include "platform/os/TermiosSerialPort.h"

namespace {

std::unique_ptr<ISerialPort> OpenDevice(const String& portName)
{
    const String device = SerialPortDevice(portName);
    if (device.empty())
        return nullptr;
    return OpenTermiosSerialPort(device);
}

struct THandleTable {
    std::mutex Lock;
    TSerialPortFactory Factory;
    std::map<THandle, std::shared_ptr<ISerialPort>> Ports;
    THandle LastHandle = 0;
};

// Never destroyed: a component closing its port from a static destructor at exit still finds the table.
THandleTable& Table()
{
    static auto* table = new THandleTable;
    return *table;
}

}  // namespace

void SetSerialPortFactory(TSerialPortFactory factory)
{
    THandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.Lock);
    table.Factory = std::move(factory);
}

namespace {

thread_local String LastOpenError;

// The user's words for the errno of a failed open.
String OpenErrorText(int error)
{
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return "no such device";
    case EACCES:
    case EPERM: return "permission denied";
    case EBUSY:
    case EWOULDBLOCK: return "in use by another program";
    case ENOTTY: return "not a serial port";
    default: return "cannot be opened";
    }
}

}  // namespace

String SerialOpenError()
{
    return LastOpenError;
}

THandle SerialOpen(const String& portName)
{
    THandleTable& table = Table();
    TSerialPortFactory factory;
    {
        std::lock_guard<std::mutex> lock(table.Lock);
        factory = table.Factory;
    }
    // Opening a device may take a while; it runs outside the lock.
    errno = ENOENT;  // a name that finds no device
    std::unique_ptr<ISerialPort> port = factory ? factory(portName) : OpenDevice(portName);
    LastOpenError = port ? String() : OpenErrorText(errno);
    if (!port)
        return INVALID_HANDLE_VALUE;
    std::lock_guard<std::mutex> lock(table.Lock);
    const THandle handle = ++table.LastHandle;
    table.Ports.emplace(handle, std::move(port));
    return handle;
}

std::shared_ptr<ISerialPort> SerialPortOf(THandle handle)
{
    THandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.Lock);
    const auto it = table.Ports.find(handle);
    return it == table.Ports.end() ? nullptr : it->second;
}

bool SerialClose(THandle handle)
{
    std::shared_ptr<ISerialPort> port;
    THandleTable& table = Table();
    {
        std::lock_guard<std::mutex> lock(table.Lock);
        const auto it = table.Ports.find(handle);
        if (it == table.Ports.end())
            return false;
        port = std::move(it->second);
        table.Ports.erase(it);
    }
    // The device closes here, or when a thread still writing to it lets go.
    port.reset();
    return true;
}

bool SerialWrite(THandle handle, const void* buffer, size_t count)
{
    const std::shared_ptr<ISerialPort> port = SerialPortOf(handle);
    size_t written = 0;
    return port && port->WriteFile(buffer, count, written) && written == count;
}
