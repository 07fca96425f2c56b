// A full disk as the logs of a run meet it, each at its own line: one spell said once at its start, naming
// every log waiting a second after the first failed, and once at its end, with what each log kept.
#include <gtest/gtest.h>

#include "platform/vcl/SysUtils.h"
#include "surveycore/RecordingSpell.h"
#include "tests/surveycore/SurveyTesting.h"

namespace {

class RecordingSpell : public survey_test::SurveyFolderTest {
protected:
    static TDateTime At(int second, int ms) { return EncodeDate(2025, 3, 7) + EncodeTime(14, 23, second, ms); }
    TRecordingSpell Spell;
};

TEST_F(RecordingSpell, OneStartNamingEveryLogAndOneEndWithEachCount)
{
    Spell.Stopped("gnss", At(5, 100), "The raw log G cannot be written: No space left on device.");
    EXPECT_EQ(Spell.Take(At(5, 100)), "");
    Spell.Stopped("survey", At(5, 400), "The survey log C cannot be written: No space left on device.");
    Spell.Stopped("sounder", At(5, 400), "The raw log S cannot be written: No space left on device.");
    EXPECT_EQ(Spell.Take(At(6, 0)), "") << "not yet a second old";
    EXPECT_NE(Spell.Take(At(5, 500), true), "") << "a Stop says it at once";
    Spell = {};
    Spell.Stopped("gnss", At(5, 100), "The raw log G cannot be written: No space left on device.");
    Spell.Stopped("survey", At(5, 400), "The survey log C cannot be written: No space left on device.");
    Spell.Stopped("sounder", At(5, 400), "The raw log S cannot be written: No space left on device.");
    EXPECT_EQ(Spell.Take(At(6, 100)),
              "NOT RECORDING since 14:23:05: The raw log G cannot be written: No space left on device. The survey "
              "log C cannot be written: No space left on device. The raw log S cannot be written: No space left on "
              "device. Their soundings and lines are kept and written as soon as they can be written again.");
    EXPECT_EQ(Spell.Take(At(9, 0)), "") << "said once";
    Spell.Resumed("gnss", "The raw log G is written; the 40 lines kept since 14:23:05 are in it.");
    EXPECT_EQ(Spell.Take(At(9, 0)), "") << "others still wait";
    Spell.Resumed("survey", "The survey logs are written; the 39 soundings kept since 14:23:05 are in them.");
    Spell.Resumed("sounder", "The raw log S is written; the 39 lines kept since 14:23:05 are in it.");
    EXPECT_EQ(Spell.Take(At(9, 100)),
              "Recording again: The raw log G is written; the 40 lines kept since 14:23:05 are in it. The survey "
              "logs are written; the 39 soundings kept since 14:23:05 are in them. The raw log S is written; the 39 "
              "lines kept since 14:23:05 are in it.");
    EXPECT_EQ(Spell.Take(At(10, 0)), "");

    // A spell over before a second passed is still said, start and end in one.
    Spell.Stopped("gnss", At(20, 0), "The raw log G cannot be written: Read-only file system.");
    Spell.Resumed("gnss", "The raw log G is written; the 1 lines kept since 14:23:20 are in it.");
    EXPECT_EQ(Spell.Take(At(20, 200)),
              "NOT RECORDING since 14:23:20: The raw log G cannot be written: Read-only file system. Their "
              "soundings and lines are kept and written as soon as they can be written again. Recording again: "
              "The raw log G is written; the 1 lines kept since 14:23:20 are in it.");
}

// A log that starts waiting later in a spell already said is said when it starts, once in the spell however
// often it stops again, and counted in the end.
TEST_F(RecordingSpell, ALogWaitingLaterIsSaidOnceWhenItStarts)
{
    Spell.Stopped("survey", At(5, 100), "The survey log C cannot be written: No space left on device.");
    ASSERT_NE(Spell.Take(At(6, 100)), "");
    Spell.Stopped("gnss", At(13, 0), "The raw log G cannot be written: No space left on device.");
    EXPECT_EQ(Spell.Take(At(13, 0)),
              "Also not recording since 14:23:13: The raw log G cannot be written: No space left on device.");
    EXPECT_EQ(Spell.Take(At(13, 500)), "");
    Spell.Resumed("gnss", "The raw log G is written; the 3 lines kept since 14:23:13 are in it.");
    Spell.Stopped("gnss", At(14, 0), "The raw log G cannot be written: No space left on device.");
    EXPECT_EQ(Spell.Take(At(14, 0)), "") << "one line per log in a spell";
    Spell.Resumed("gnss", "The raw log G is written; the 2 lines kept since 14:23:14 are in it.");
    Spell.Resumed("survey", "The survey logs are written; the 9 soundings kept since 14:23:05 are in them.");
    EXPECT_EQ(Spell.Take(At(15, 0)),
              "Recording again: The survey logs are written; the 9 soundings kept since 14:23:05 are in them. The "
              "raw log G is written; the 3 lines kept since 14:23:13 are in it. The raw log G is written; the 2 "
              "lines kept since 14:23:14 are in it.");
}

} // namespace
