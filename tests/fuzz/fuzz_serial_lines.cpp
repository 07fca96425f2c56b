// libFuzzer entry for the serial component's line and sentence handling: any bytes from a device, delivered
// in reads of varying size, go through both builds of TQuarexSerialGPS (line cutting, trimming, the bound on
// a partial line, NMEA parsing of GGA, RMC and VTG, the no-data watchdog) and must neither crash nor trip a
// sanitizer. The first input byte chooses the read size; the rest is what the device sends. The lines handed
// on must be the ones of the same bytes read in one piece, wherever the reads split them (for bytes without
// NUL, which ends a read's text, and without a partial line long enough to be cut).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gnss/QuarexSerialGPS.h"

namespace {

// The bytes the device has sent, handed out one read at a time: each poll sees one read in the queue.
struct TDeviceBytes {
    std::string Bytes;
    size_t ReadSize = 1;
    size_t Offered = 0;  // end of the bytes put in the queue so far
    size_t Taken = 0;    // end of the bytes the component has read

    bool NextRead()
    {
        if (Offered >= Bytes.size())
            return false;
        Offered = std::min(Bytes.size(), Offered + ReadSize);
        return true;
    }
};

class TFuzzPort : public ISerialPort {
public:
    explicit TFuzzPort(std::shared_ptr<TDeviceBytes> device) : FDevice(std::move(device)) {}
    bool GetCommState(TSerialState& state) override
    {
        state = {};
        return true;
    }
    bool SetCommState(const TSerialState&) override { return true; }
    bool SetCommTimeouts(const TSerialTimeouts&) override { return true; }
    bool PurgeComm(bool, bool) override { return true; }
    bool ClearCommError(unsigned& errors, TSerialStatus& status) override
    {
        errors = 0;
        status = {};
        status.InQueue = static_cast<int>(FDevice->Offered - FDevice->Taken);
        return true;
    }
    bool ReadFile(void* buffer, size_t count, size_t& read) override
    {
        read = std::min(count, FDevice->Offered - FDevice->Taken);
        std::copy_n(FDevice->Bytes.data() + FDevice->Taken, read, static_cast<char*>(buffer));
        FDevice->Taken += read;
        return true;
    }
    bool WriteFile(const void*, size_t count, size_t& written) override
    {
        written = count;
        return true;
    }

private:
    std::shared_ptr<TDeviceBytes> FDevice;
};

// Every event bound, so that the code that raises them runs; the values are only touched.
volatile long double Sink = 0;

// Runs the component on the bytes and gives the lines it handed on.
std::vector<std::string> Run(const std::string& bytes, size_t readSize, TSerialGPSBuild build)
{
    std::vector<std::string> lines;
    auto device = std::make_shared<TDeviceBytes>();
    device->Bytes = bytes;
    device->ReadSize = readSize;
    SetSerialPortFactory([device](const String&) { return std::make_unique<TFuzzPort>(device); });

    TQuarexSerialGPS gps(nullptr, build);
    gps.OnNewCommand = [&lines](TObject*, const AnsiString& line) { lines.push_back(line); };
    gps.OnPosition3DChange = [](TObject*, long double lat, long double lon, long double alt) { Sink = lat + lon + alt; };
    gps.OnSpeedChange = [](TObject*, long double speed) { Sink = speed; };
    gps.OnIdle = [](TObject*) { Sink = Sink + 1; };
    gps.Open();
    if (!gps.Active)
        __builtin_trap();
    int reads = 0;
    while (device->NextRead()) {
        // A poll takes a bounded number of bytes; the next polls take the rest of the read.
        for (size_t before = SIZE_MAX; gps.Active && device->Taken < device->Offered && device->Taken != before;) {
            before = device->Taken;
            gps.PollTimer->OnTimer(gps.PollTimer);
        }
        // Now and then a watchdog tick between reads.
        if (++reads % 7 == 0)
            gps.NoDataTimer->OnTimer(gps.NoDataTimer);
    }
    gps.NoDataTimer->OnTimer(gps.NoDataTimer);
    gps.NoDataTimer->OnTimer(gps.NoDataTimer);
    Sink = Sink + gps.Latitude() + gps.Longitude() + gps.Altitude() + gps.Course() + gps.FixQuality()
           + gps.Satellites();
    gps.Close();
    return lines;
}

// Whether the reads may split the bytes anywhere without changing the lines.
bool SplitsFreely(const std::string& bytes)
{
    if (bytes.find('\0') != std::string::npos)
        return false;
    size_t run = 0;
    for (const char c : bytes) {
        run = c == '\n' ? 0 : run + 1;
        if (run >= 2048)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Reads of 1 to 256 bytes, or (for 0) the whole input at once.
    const size_t readSize = data[0] == 0 ? size : data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string> lines = Run(bytes, readSize, TSerialGPSBuild::Navigation);
    Run(bytes, readSize, TSerialGPSBuild::Monitor);
    if (SplitsFreely(bytes) && Run(bytes, std::max<size_t>(bytes.size(), 1), TSerialGPSBuild::Navigation) != lines)
        __builtin_trap();
    SetSerialPortFactory({});
    return 0;
}
