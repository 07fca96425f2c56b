#pragma once
// NMEA sentences for the realtime tests, and a GNSS receiver played on a pseudo-terminal that the main window
// opens as its GNSS port.
#include <cmath>
#include <string>

#include "gnss/sentences/GgaSentence.h"
#include "gnss/sentences/NmeaChecksum.h"
#include "tests/support/CNumbers.h"
#include "tests/support/PtyPair.h"
#include "survey/unavigation.h"

namespace survey_test {

// A GGA at the WGS-84 point (degrees, south and west negative) with the fix quality, 12 satellites, altitude
// 12.3 and geoid separation 35.1.
inline std::string Gga(double latitude, double longitude, int quality, const char* time = "120000.00")
{
    const auto angle = [](double value, int degreeDigits) {
        const double v = std::fabs(value);
        const int degrees = static_cast<int>(v);
        return CFormat("%0*d%011.8f", degreeDigits, degrees, (v - degrees) * 60);
    };
    return NmeaSentenceOf(std::string("GPGGA,") + time + "," + angle(latitude, 2) + (latitude >= 0 ? ",N," : ",S,") +
                        angle(longitude, 3) + (longitude >= 0 ? ",E," : ",W,") + std::to_string(quality) +
                        ",12,0.8,12.3,M,35.1,M,,");
}

// The run's fix at the WGS-84 point with the fix quality, as the GNSS component hands on a GGA that moved the
// vessel: the position event (altitude 0), then the sentence.
inline void TakeFix(double latitude, double longitude, int quality)
{
    FNav->ZGPS1Position3DChange(FNav->ZGPS1, latitude, longitude, 0);
    FNav->ZGPS1Gga(FNav->ZGPS1, ReadGgaSentence(Gga(latitude, longitude, quality)));
}

// A device on COM<port> that the main window opens as one of its serial components (the GNSS receiver ZGPS1 or
// the sounder ZSENSOR): lines written to it reach the component when the test polls it.
class TSerialDevice {
public:
    explicit TSerialDevice(int port = 9, TQuarexSerialGPS* TFNav::*component = &TFNav::ZGPS1) : Component(component)
    {
        Pty.MapPort(port);
    }

    // Sends the line (CR LF added) and polls the open component until it has passed the line on.
    bool Feed(const std::string& line)
    {
        const size_t before = Received;
        Pty.Send(line + "\r\n");
        TQuarexSerialGPS* gps = FNav->*Component;
        return WaitUntil([&] {
            gps->PollTimer->OnTimer(gps->PollTimer);
            return Received > before;
        });
    }

    // Counts the lines the component hands to the main window; call after the window bound its events.
    void Watch()
    {
        TQuarexSerialGPS* gps = FNav->*Component;
        auto handler = gps->OnNewCommand;
        gps->OnNewCommand = [this, handler](TObject* sender, const AnsiString& line) {
            ++Received;
            if (handler)
                handler(sender, line);
        };
    }

    TPtyPair Pty;
    TQuarexSerialGPS* TFNav::*const Component;
    size_t Received = 0;
};

}  // namespace survey_test
