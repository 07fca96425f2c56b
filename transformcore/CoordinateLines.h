#pragma once
// Coordinate text files as the open-or-convert handlers and the file converters read them: line chunks and the
// line forms of the three kinds of file.
//
// Line unit: a file is read in chunks of at most 499 characters, the line break included, as a 500-byte line
// buffer reads it. A line of up to 498 characters and its break is one chunk; a longer physical line gives
// several chunks, each counted and parsed as a line of its own. A line ends at LF, CR LF or a CR alone.
// A chunk's text ends at a NUL character, as a C string does.
//
// Line forms. A line is its first field (a point ID, or a number) and the numbers after it; a field after them
// that is not a number is refused as further text (fields as in CoordinateFields.h):
// - geographic: latitude and longitude, each D, DM or DMS (one to three numbers), then the height; with a point
//   ID first or without. Where the forms allow it, a point without a height is taken, with its ID as without.
//   Each angle is read by ReadAngleText's rules (geodesy/AngleReading.h): a hemisphere letter may end it, glued
//   to its last number or after a blank, and the letters settle where the latitude and the longitude end
//   ("U10 36 59 56.06471S 26.068256839E 473.190": a DMS latitude, a decimal longitude). Without letters the
//   two angles have one form. A latitude beyond 90 or a longitude beyond 180 degrees is no position
//   (NotGeographical).
// - projected: ID + 3 numbers (ID, easting, northing, elevation); 3 fields: 3 numbers (E, N, elevation) or an ID
//   and E, N; 2 numbers (E, N).
// - ECEF: ID + 3 numbers (ID, X, Y, Z); 3 numbers (X, Y, Z).
// A reading that gives what no survey point has is no reading: a height or elevation beyond 20 km either side,
// an ECEF point more than 20 km from the ellipsoid.
// A numeric first field may be an ID or the first coordinate. When both readings make a point and both look
// like one (a whole number for the ID; in a geographic line whole degrees and minutes before the last field of
// an angle and the two angles in one form) the line reads two ways and is refused with both readings named,
// unless the file settles it: when the file's lines that read one way take the form (field count and angle
// form) of one of the two readings and none takes the other's, that reading is taken. When only one reading
// makes a point, or looks like one, it is taken.
// Every path that reads these files (grid loads, previews, direct conversions) reads a line here, so a line
// gives the same point, or the same refusal with the same reason, on each of them.
#include <array>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/vcl/Types.h"

inline constexpr int LineChunkLimit = 499;

// The file from its current position in blocks that each end where a chunk ends, so that the chunks of a
// block (SplitLineChunks) are the file's chunks there, whoever cuts it and in whatever order: threads cut and
// read their own blocks while the next one is read.
class TLineBlocks {
public:
    explicit TLineBlocks(std::FILE* file, std::size_t blockSize = 8 << 20);

    // The most bytes a block holds: blockSize, or less for a regular file with less left.
    std::size_t BlockSize() const { return FSize; }
    // Reads the next block into `block` (BlockSize() bytes, allocated when empty): its length; 0 when the file
    // has ended or reading it failed.
    std::size_t Next(std::unique_ptr<char[]>& block);
    // True when reading the file failed (not at its end).
    bool Failed() const { return FFailed; }

private:
    std::FILE* FFile;
    std::size_t FSize;
    std::vector<char> FCarried; // read after the end of the last block
    bool FAtEnd = false;
    bool FFailed = false;
};

// Appends the chunks of a block of TLineBlocks.
void SplitLineChunks(std::string_view block, std::vector<std::string_view>& chunks);

// The chunks of an open file, read from its current position in large blocks.
class TLineChunks {
public:
    explicit TLineChunks(std::FILE* file, std::size_t blockSize = 8 << 20) : FBlocks(file, blockSize) {}

    // The next chunk, without its line break; false at the end. Valid until the next call of Next or NextBatch.
    bool Next(std::string_view& chunk);
    // The chunks of the next block of the file into `chunks` (replaced); false when none is left. They stay
    // valid until the next call of Next or NextBatch.
    bool NextBatch(std::vector<std::string_view>& chunks);
    // True when reading the file failed (not at its end).
    bool Failed() const { return FBlocks.Failed(); }

private:
    TLineBlocks FBlocks;
    std::unique_ptr<char[]> FBlock;
    std::vector<std::string_view> FPending;
    std::size_t FPendingIndex = 0;
};

// The number of chunks from the file's current position to its end, read in blocks of blockSize.
long long CountLineChunks(std::FILE* file, std::size_t blockSize = 8 << 20);

enum class TCoordinateKind { Geographic, Projected, Ecef };

class TLineWays;

// The forms one reader accepts: its kind and, for geographic files, whether latitude and longitude without a
// height are a point. File: how the lines of the file being read read, which settles its lines that read two
// ways (refused while there is none).
struct TLineForms {
    TCoordinateKind Kind = TCoordinateKind::Geographic;
    bool WithoutHeight = false;
    const TLineWays* File = nullptr;
};

// Why a geographic point without a height is refused where the height takes part in the conversion, in the
// words of the conversions that refuse an empty height cell: the load, the direct conversion and the grid say
// it alike.
inline const char* const NoHeightReason = "Height \"\" is not a number";

// One accepted line.
struct TCoordinateLine {
    bool HasId = false;
    std::string_view Id;                   // the whole first field when HasId
    std::array<double, 7> Numbers{};       // the numbers after the ID (or all of them), in line order
    std::array<std::string_view, 7> Texts; // the same as the line writes them, hemisphere letters left off
    std::array<int, 2> AngleFields{};      // geographic, latitude and longitude: 1 degrees, 2 d m, 3 d m s
    std::array<char, 2> Hemispheres{};     // geographic: the letter ending the latitude, longitude; 0 when none
    std::array<double, 2> Angles{};        // geographic: latitude and longitude in decimal degrees
    bool HasElevation = false;             // a third value: height, elevation or Z
    bool OneWay = true;                    // read one way without help of the file (see TLineForms::File)
    std::array<int, 2> TwoWayForms{};      // a line that reads two ways: the forms of its readings (LineForm)
};

// The form of a line as read: ID or not, the fields of each angle, a third value or not; below LineFormCount.
inline constexpr int LineFormCount = 64;
int LineForm(const TCoordinateLine& line);

enum class TLineRead {
    Point,
    Blank,   // nothing but separators
    Title,   // no number at all: a title or a note, passed over without a word
    Refused, // the reason says why
    TwoWays, // refused: the numbers read two ways, which the reason names
    NotGeographical, // a point read whole, but its latitude lies beyond 90 or longitude beyond 180 degrees: no
                     // position; the reason says which
};

// How the lines of one file read, to settle its lines that read two ways: such a line takes the reading whose
// form the file's other lines of those forms that read one way all take.
class TLineWays {
public:
    void Count(TLineRead read, const TCoordinateLine& line);
    void Add(const TLineWays& other);
    // Which of two readings of forms `first` and `second` the file settles: 0, 1, or -1 when it settles neither.
    int Settled(int first, int second) const;
    // True when the file settles any of its lines that read two ways.
    bool SettlesAny() const;

private:
    std::array<long long, LineFormCount> FOneWay{};
    std::vector<std::array<int, 2>> FTwoWays; // the pairs of forms of its lines that read two ways, each once
};

// Reads a chunk by the forms. `reason` (when given) receives why a refused line is no point, e.g. "latitude
// minutes 60 are not below 60" or '"1e999" is not a number' (a number beyond a double is none), and why a
// NotGeographical line is no position ("latitude 91 lies beyond 90 degrees").
TLineRead ReadCoordinateLine(std::string_view chunk, const TLineForms& forms, TCoordinateLine& line,
                             String* reason = nullptr);

// A line whose fields look like numbers written with decimal commas ("41,5 29,5"): a blank-separated field of
// digits, one comma and digits, beside another field. Such a comma separates two numbers in these files.
bool LooksLikeDecimalCommas(std::string_view line);

// The height of a geographic line; the third value (elevation, Z) of the others.
double LineHeight(const TCoordinateLine& line);
