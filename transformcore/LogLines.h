#pragma once
// The stamped logs of the merge and depth tabs as memo texts: loaded keeping the lines that hold a search
// text, and filtered by the tabs' "Clean" and "Keep" buttons.
#include <cstdint>
#include <string_view>

#include "platform/vcl/Types.h"
#include "transformcore/LoadCounts.h"

// The lines of `text` (cut at every run of CR, LF and zero bytes, so empty lines disappear), each followed by
// CR LF: those that contain `key` (case-sensitive) when keepMatching, else those that
// do not. An empty key removes nothing. `removed` (when given) becomes the number of lines the key removed.
String FilterLogLines(const String& text, const String& key, bool keepMatching, int* removed = nullptr);

// The design's "Clean Fix" key: with it a GGA line goes when it gives no fix, not when its text holds the key
// (a receiver that leaves the altitude out writes ",,,,," in every fix).
inline const String NoFixKey = ",,,,,";

// True for a line whose GGA sentence (from its first '$', a head ending in "GGA") gives no fix: no position
// with its hemisphere letters, a fix quality of 0, or a sentence that ends before its quality. A line without a
// GGA sentence is none; a GGA without satellites, HDOP or altitude gives a fix.
bool GgaLineWithoutFix(std::string_view line);

// The lines of `text` as FilterLogLines cuts them, without those GgaLineWithoutFix finds. `removed` (when given)
// becomes the number of lines removed.
String RemoveLinesWithoutFix(const String& text, int* removed = nullptr);

// What a filter key says it did: "Keep Fix \",E,4,\": 12 of 500 lines removed".
String FilterReport(const String& command, const String& key, int removed, int lines);

// What one log load did. Its counts number the file's lines as they stand (a line ends at CR LF, CR, LF or a run
// of zero bytes; an empty line is read and skipped); Points are the lines kept.
struct TLogLoad : TLoadCounts {
    bool Opened = false; // false: the file could not be read, and Error says why
    String Error;
    String Text; // the lines kept, each with its line end as the file has it (the last may have none)
    // When no line was kept: the file and why (empty, binary data, no line with the key; for a GGA key ("$GPGGA")
    // whether the file holds GGA sentences of another talker ("$GNGGA"), and what to type then). Empty otherwise.
    String NothingKept;
};

// Largest log a tab reads: a day's 10 Hz log is some hundred megabytes. The memo holds a log once, with 8 bytes
// a line, and numbers its bytes within 4 GiB.
inline constexpr std::uint64_t MaxLogFileBytes = std::uint64_t{2} << 30;

// Reads the file as raw bytes and keeps the lines that contain `key` (every line for an empty key), as
// FilterLogLines does but with the file's own line ends. A file larger than `maxBytes` is refused unread, the
// refusal naming the file and the bound.
TLogLoad LoadLogLines(const String& fileName, const String& key, std::uint64_t maxBytes = MaxLogFileBytes);

// The file filter of the dialogs that open GPS logs ("GPS LOG FILE" of the main window and of the profile
// window).
inline const String GpsLogFilter =
    "GPS Log File [*.log]|*.log|GPS Text File [*.txt]|*.txt|HydroBox CSV - ODC [*.csv]|*.csv|GPS All Files [*.*]|*.*";
