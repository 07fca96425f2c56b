/*
 * Turns the settings of a TSerialState into text for the user. Each setting is checked against
 * what a serial line takes, and the faults found are joined into one message.
 */
#include "platform/os/LineSettingsText.h"

#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Indexed by the parity codes 0–4 and the stop-bit codes 0–2, so a code is range-checked before it
// is used as an index.
const char* const ParityNames[] = {"no parity", "odd parity", "even parity", "mark parity", "space parity"};
const char* const StopBitNames[] = {"1 stop bit", "1.5 stop bits", "2 stop bits"};

void Add(String& faults, const String& fault)
{
    // The first fault stands alone; later ones follow after "; ".
    faults += faults.empty() ? fault : "; " + fault;
}

// " (<the system's words>)" for an error number; "" for none.
String SystemReason(int error)
{
    return error != 0 ? " (" + SysErrorMessage(error) + ")" : String();
}

}  // namespace

String LineSettingsText(const TSerialState& state)
{
    const bool knownParity = state.Parity >= NOPARITY && state.Parity <= SPACEPARITY;
    const bool knownStopBits = state.StopBits >= ONESTOPBIT && state.StopBits <= TWOSTOPBITS;
    // A code outside the tables is shown as its number, so "parity code 7" comes out instead of an
    // index past the array.
    return IntToStr(state.BaudRate) + " baud, " + IntToStr(state.ByteSize) + " data bits, " +
           (knownParity ? String(ParityNames[state.Parity]) : "parity code " + IntToStr(state.Parity)) + ", " +
           (knownStopBits ? String(StopBitNames[state.StopBits]) : "stop-bit code " + IntToStr(state.StopBits));
}

String LineSettingsFault(const TSerialState& state)
{
    String faults;
    if (state.BaudRate <= 0)
        Add(faults, IntToStr(state.BaudRate) + " baud (a line needs a rate above 0)");
    if (state.ByteSize < 5 || state.ByteSize > 8)
        Add(faults, IntToStr(state.ByteSize) + " data bits (a line has 5 to 8)");
    if (state.Parity < NOPARITY || state.Parity > SPACEPARITY)
        Add(faults, "parity code " + IntToStr(state.Parity) + " (a line knows 0 to 4)");
    if (state.StopBits < ONESTOPBIT || state.StopBits > TWOSTOPBITS)
        Add(faults, "stop-bit code " + IntToStr(state.StopBits) + " (a line knows 0 to 2)");
    return faults;
}

String LineSettingsRefusal(const TSerialState& state, int error)
{
    const String fault = LineSettingsFault(state);
    // A named fault replaces the system's reason: ByteSize 4 gives "line settings refused: 4 data
    // bits (a line has 5 to 8)", with no errno text.
    return "line settings refused: " + (fault.empty() ? LineSettingsText(state) + SystemReason(error) : fault);
}

String LineSettingsUnread(int error)
{
    return "the line settings cannot be read" + SystemReason(error);
}
