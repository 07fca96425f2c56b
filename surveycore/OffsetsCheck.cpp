/*
 * Validates the survey offsets entry and writes its report in English or Turkish. CheckOffsets
 * returns the first failure in a fixed order: the five numbers parse, the three names are present,
 * A + C agrees with B, and the sound velocity is in range. Each failure names the field concerned
 * and the message in the chosen language. OffsetsReport lists nine labelled values under a title.
 */
#include "surveycore/OffsetsCheck.h"

#include <cmath>

#include "platform/vcl/SysUtils.h"

namespace {

struct TMessage {
    const char* English;
    const char* Turkish;
};

// Index i is cast to the field, so the first five TOffsetsField values must follow the order A, B,
// C, SV, tide. Missing in the same way maps to fields 5 to 7.
const TMessage NotANumber[5] = {
    {"Failed! Recheck offset A", "Başarısız! A değerini yeniden kontrol ediniz."},
    {"Failed! Recheck offset B", "Başarısız! B değerini yeniden kontrol ediniz."},
    {"Failed! Recheck offset C", "Başarısız! C değerini yeniden kontrol ediniz."},
    {"Failed! Recheck SV value", "Başarısız! SV/SH değerini yeniden kontrol ediniz."},
    {"Failed! Recheck tide height", "Başarısız! Su kotunu kontrol ediniz."},
};
const TMessage Missing[3] = {
    {"Failed! Location cannot be missing", "Başarısız! Yer adı boş olamaz"},
    {"Failed! Name/type of survey boat cannot be missing", "Başarısız! Ölçme aracının adı boş olamaz"},
    {"Failed! Name of surveyor cannot be missing", "Başarısız! Öçen kişinin adı boş olamaz"},
};
const TMessage OffsetsDisagree = {"Measurements contains error: A + C must be close enough to B.",
                                  "Ölçümlerde hata var: A + C toplamı B değerine yakın olması gerekir"};
const TMessage SoundVelocityOutOfRange = {"Error in Sound Velocity (SV) value", "SV/SE değerinde hata var"};

// The largest |A + C - B| that passes, metres.
constexpr double OffsetTolerance = 0.025;
constexpr double LowestSoundVelocity = 1300;
constexpr double HighestSoundVelocity = 1700;

TOffsetsFailure Fail(TOffsetsField field, const TMessage& message, bool turkish)
{
    return {field, turkish ? message.Turkish : message.English};
}

struct TReportLabels {
    const char* Title;
    const char* Lines[9]; // time, location, boat, A, B, C, SV, tide, surveyor
    const char* ProfileUsed;
};

const TReportLabels English = {
    "Velmora - offsets essential for post processing",
    {"Time..............................", "Survey Location...................",
     "Survey Boat.......................", "Transducer Draft (A)..............",
     "Transducer - Antenna Offset (B)...", "Antenna Height Above Water (C)....",
     "Sound Velocity....................", "Tide Height.......................",
     "Surveyor.........................."},
    "Sound velocity profile used"};

const TReportLabels Turkish = {
    "Velmora - veri işleme için gerekli değerler",
    {"Zaman.......................................", "Yer.........................................",
     "Ölçme botu..................................", "Transduser su kesimi (A)....................",
     "Transduser ile GPS anteni arası mesafe (B)..", "Sudan antene olan mesafe (C)................",
     "Ses hızı....................................", "Su kotu.....................................",
     "Ölçen......................................."},
    "Ses hızı profili kullanıldı"};

} // namespace

bool ConvertOffset(const String& text, double& value, String& message)
{
    try {
        // StrToFloat throws EConvertError on bad text; that error is caught and its message
        // returned, and `value` is then left unchanged.
        value = static_cast<double>(StrToFloat(text));
        return true;
    } catch (const EConvertError& e) {
        message = e.Message;
        return false;
    }
}

std::optional<TOffsetsFailure> CheckOffsets(const TOffsetsEntry& entry, bool turkish)
{
    // This order decides which failure is reported when several fields are wrong.
    const String* numbers[5] = {&entry.OffsetA, &entry.OffsetB, &entry.OffsetC, &entry.SV, &entry.TideHt};
    double values[5] = {};
    for (int i = 0; i < 5; ++i) {
        // The conversion's own message is dropped in favour of the field's message.
        String ignored;
        if (!ConvertOffset(*numbers[i], values[i], ignored))
            return Fail(static_cast<TOffsetsField>(i), NotANumber[i], turkish);
    }
    const String* names[3] = {&entry.Location, &entry.SurveyBoat, &entry.Surveyor};
    for (int i = 0; i < 3; ++i)
        if (names[i]->empty())
            return Fail(static_cast<TOffsetsField>(5 + i), Missing[i], turkish);
    const double a = values[0], b = values[1], c = values[2], sv = values[3];
    // With A 1.20 and C 0.85, B 2.06 passes (0.01 off) and B 2.10 fails (0.05 off); the failure is
    // reported on offset A.
    if (std::fabs(a + c - b) > OffsetTolerance)
        return Fail(TOffsetsField::OffsetA, OffsetsDisagree, turkish);
    // Both bounds pass: 1300 and 1700 are accepted.
    if (sv > HighestSoundVelocity || sv < LowestSoundVelocity)
        return Fail(TOffsetsField::SV, SoundVelocityOutOfRange, turkish);
    return std::nullopt;
}

String OffsetsReport(const TOffsetsEntry& entry, const String& time, bool turkish, bool profileUsed)
{
    const TReportLabels& labels = turkish ? Turkish : English;
    // When a profile was used, the SV line shows the profile label instead of the typed value.
    const String sv = profileUsed ? String(labels.ProfileUsed) : entry.SV;
    const String* values[9] = {&time,          &entry.Location, &entry.SurveyBoat, &entry.OffsetA, &entry.OffsetB,
                               &entry.OffsetC, &sv,             &entry.TideHt,     &entry.Surveyor};
    String report = String("\r\n\r\n") + labels.Title;
    for (int i = 0; i < 9; ++i)
        report += String("\r\n") + labels.Lines[i] + "\t=" + *values[i];
    return report;
}
