#pragma once
// The text conventions of project file records: one record per line ended by LF, fields separated by one
// blank on writing and by any white space on reading, reals with six decimals and '.' whatever the locale.
#include <initializer_list>
#include <string_view>

#include "platform/vcl/Types.h"

// ---- Writing -------------------------------------------------------------------------------------

// Appends `value` in fixed notation with exactly six decimals and '.' ("%.6f" in the C locale).
void AppendReal(String& line, double value);
// Appends a blank and the value as AppendReal writes it.
void AppendRealField(String& line, double value);
// Appends a blank and `value` in decimal, '-' for negatives.
void AppendIntField(String& line, long long value);
// `text` with every CR LF pair, CR and LF replaced by one blank, so that a name or text read from elsewhere
// can never end its record early or forge records of its own.
String SingleLine(const String& text);
// A font name as one field: the name itself when it is a non-empty run of non-blank characters not starting
// with '"'; otherwise the name in double quotes with '"' and '\' escaped by '\' (an empty name gives "").
String FontNameField(const String& name);

// ---- Reading -------------------------------------------------------------------------------------

// Reads the fields of one record line with the rules of stream extraction: white space before a field is
// skipped; a number is a decimal number that fills its field up to the next white space (see
// ReadWholeNumber); once a field cannot be read, it and every
// later field fail and leave the caller's value unchanged. A field that fails where the line still holds
// something (a word, "nan", a number beyond the type's range) is kept as BadField, so a reader can tell a
// damaged record from a short one.
class TRecordFields {
public:
    explicit TRecordFields(std::string_view line) : FRest(line) {}

    // The next run of non-white-space characters; empty once failed or at the end of the line.
    String Word();
    bool Real(double& value);
    // Real for each value in turn; whether every one was read.
    bool Reals(std::initializer_list<double*> values);
    bool Int(int& value);
    bool Int(long long& value);
    // Int for each value in turn.
    void Ints(std::initializer_list<int*> values);
    // Whether the line holds nothing more than white space after the fields read; else the next field is the
    // BadField.
    bool Ended();
    // A field written by FontNameField; a word that opens a quote without closing it is taken as a plain word.
    String FontName();
    // Everything after the fields read so far, less one leading blank; empty once failed.
    String RestAfterBlank();
    // Everything after the fields read so far, less one leading blank or tab and one trailing CR; empty once
    // failed.
    String RestAsName();
    bool Failed() const { return FFailed; }
    // The text of the first field that failed though the line went on (up to its next white space); empty
    // when every field so far was read or the line simply ended.
    std::string_view BadField() const { return FBadField; }

private:
    void SkipSpace();
    // The shared body of Real and Int: `starts` tells whether a number of the type begins the rest.
    template <class T>
    bool Number(T& value, bool (*starts)(std::string_view));
    // Fails the field that starts the rest, keeping its text when there is one.
    void Fail();
    std::string_view FRest;
    std::string_view FBadField;
    bool FFailed = false;
};

// A text handed over in pieces as it comes (inflated while it is read), each piece whole lines but the last,
// which may end without its line feed.
class TTextPieces {
public:
    virtual ~TTextPieces() = default;
    // The next piece, waiting for it; false at the end of the text. A piece stays valid as long as the text.
    virtual bool Next(std::string_view& piece) = 0;
    // Bytes of the text that follow the pieces given so far, once `wanted` of them are there or the text has
    // ended: at least `wanted`, or all there are.
    virtual size_t Ready(size_t wanted) = 0;
    // The part of the work (0 to 1) done once the text is read up to `offset` bytes into the last piece given.
    virtual double Part(size_t offset) const = 0;
};

// The lines of a text split at LF, the LF not included; a text ending in LF has no empty last line.
class TTextLines {
public:
    explicit TTextLines(std::string_view text) : FPiece(text), FRest(text) {}
    explicit TTextLines(TTextPieces& pieces) : FPieces(&pieces) {}
    // The next line; false at the end of the text.
    bool Next(std::string_view& line)
    {
        if (FRest.empty() && !NextPiece())
            return false;
        const size_t end = FRest.find('\n');
        line = FRest.substr(0, end);
        FRest = end == std::string_view::npos ? std::string_view{} : FRest.substr(end + 1);
        ++FNumber;
        return true;
    }
    // The number of the line Next gave last, from 1.
    size_t Number() const { return FNumber; }
    // Bytes of the text after the line Next gave last: at least `wanted`, or all there are. Of a text that
    // comes in pieces, waits until that many have come or the text has ended.
    size_t Remaining(size_t wanted)
    {
        if (FRest.size() >= wanted || !FPieces)
            return FRest.size();
        return FRest.size() + FPieces->Ready(wanted - FRest.size());
    }
    // The part of the text read so far, from 0 to 1.
    double Part() const;

private:
    bool NextPiece();
    TTextPieces* FPieces = nullptr;
    std::string_view FPiece; // the piece being read
    std::string_view FRest;  // of that piece, after the line Next gave last
    size_t FNumber = 0;
};
