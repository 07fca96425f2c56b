#pragma once
// A serial NMEA component on a pseudo-terminal: the test plays the receiver on the master side and raises
// the component's timer ticks itself, so every poll and watchdog tick happens exactly where the test says.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gnss/QuarexSerialGPS.h"
#include "platform/vcl/CLocaleScope.h"
#include "tests/support/PtyPair.h"

// Events of the component as text, in the order raised.
inline std::string PositionText(long double latitude, long double longitude, long double altitude)
{
    char text[128];
    const TCLocaleScope pointDecimals;
    std::snprintf(text, sizeof text, "position %.9Lf %.9Lf %.3Lf", latitude, longitude, altitude);
    return text;
}

inline std::string SpeedText(long double speed)
{
    char text[64];
    const TCLocaleScope pointDecimals;
    std::snprintf(text, sizeof text, "speed %.6Lf", speed);
    return text;
}

class SerialGPSTest : public testing::Test {
protected:
    static constexpr int PortNumber = 7;

    void SetUp() override { Pty.MapPort(PortNumber); }

    // A component on the test's port that records its events in Events.
    std::unique_ptr<TQuarexSerialGPS> MakeGps(TSerialGPSBuild build = TSerialGPSBuild::Navigation)
    {
        auto gps = std::make_unique<TQuarexSerialGPS>(nullptr, build);
        gps->Port = PortNumber;
        Record(*gps, "");
        return gps;
    }

    // Records every event of gps, each prefixed with name.
    void Record(TQuarexSerialGPS& gps, const std::string& name)
    {
        gps.OnConnect = [this, name](TObject*, int port) { Events.push_back(name + "connect " + std::to_string(port)); };
        gps.OnDisconnect = [this, name](TObject*, int port) {
            Events.push_back(name + "disconnect " + std::to_string(port));
        };
        gps.OnIdle = [this, name](TObject*) { Events.push_back(name + "idle"); };
        gps.OnTimeout = [this, name](TObject*) { Events.push_back(name + "timeout"); };
        gps.OnNewCommand = [this, name](TObject*, const AnsiString& line) { Events.push_back(name + "line " + line); };
        gps.OnSend = [this, name](TObject*, const AnsiString& text) { Events.push_back(name + "send " + text); };
        gps.OnPosition3DChange = [this, name](TObject*, long double lat, long double lon, long double alt) {
            Events.push_back(name + PositionText(lat, lon, alt));
        };
        gps.OnSpeedChange = [this, name](TObject*, long double speed) { Events.push_back(name + SpeedText(speed)); };
    }

    static void Poll(TQuarexSerialGPS& gps) { gps.PollTimer->OnTimer(gps.PollTimer); }
    static void NoDataTick(TQuarexSerialGPS& gps) { gps.NoDataTimer->OnTimer(gps.NoDataTimer); }

    // Bytes received by an open component and not yet handed on.
    static int Queued(const TQuarexSerialGPS& gps)
    {
        return static_cast<int>(gps.Waiting());
    }

    // The receiver sends bytes (fewer than the 4096 a terminal queues); once all are queued, one poll.
    void Feed(TQuarexSerialGPS& gps, const std::string& bytes)
    {
        Pty.Send(bytes);
        ASSERT_TRUE(WaitUntil([&] { return Queued(gps) >= static_cast<int>(bytes.size()); }));
        Poll(gps);
    }

    // The lines the component handed on, in order.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const std::string& e : Events)
            if (e.rfind("line ", 0) == 0)
                lines.push_back(e.substr(5));
        return lines;
    }

    TPtyPair Pty;
    std::vector<std::string> Events;
};
