// Parameter texts built from the texts of the datum, selector and TM parameter edits.
#include <gtest/gtest.h>

#include "geodesy/ParameterTexts.h"
#include "platform/vcl/SysUtils.h"
#include "tests/geodesy/GeodesyTestSupport.h"

namespace geodesy_test {

namespace {

const String NameA = "WGS84";
const String NameB = "ED50X";
const String Placeholder = "[CLICK TO SELECT DATUM]";
const DatumParameterTexts DatumA{"6378137", "298.257223563", "0", "0", "0", "0", "0", "0", "0"};
const DatumParameterTexts DatumB{"6378388", "297", "1.2", "-0.5", "0.2", "0.9", "-87", "-98", "-121"};
const String FieldsA = "6378137 0.00335281066474748 0 0 0 0 0 0 0";
const String FieldsB = "6378388 0.00336700336700337 1.2 -0.5 0.2 0.9 -87 -98 -121";

struct SelectorCase {
    String first, second;
    String datumPair;
    String ellipsoidPair;
};

TEST(ComposeDatumPair, OrdersTheDatumsAsTheSelectorsNameThem)
{
    const String ellipsoidA = "6378137 0.00335281066474748";
    const String ellipsoidB = "6378388 0.00336700336700337";
    for (const SelectorCase& c : {
             SelectorCase{NameA, NameB, FieldsA + " " + FieldsB, ellipsoidA + " " + ellipsoidB},
             SelectorCase{NameB, NameA, FieldsB + " " + FieldsA, ellipsoidB + " " + ellipsoidA},
             SelectorCase{NameA, NameA, FieldsA + " " + FieldsA, ellipsoidA + " " + ellipsoidA},
             SelectorCase{NameB, NameB, FieldsB + " " + FieldsB, ellipsoidB + " " + ellipsoidB},
             SelectorCase{Placeholder, NameB, "", ""},
             SelectorCase{NameA, Placeholder, "", ""},
             SelectorCase{"wgs84", NameB, "", ""}, // names compare case-sensitively
             SelectorCase{"", "", "", ""},
         }) {
        EXPECT_EQ(ComposeDatumPair(NameA, NameB, c.first, c.second, DatumA, DatumB), c.datumPair)
            << c.first << " / " << c.second;
        EXPECT_EQ(ComposeEllipsoidPair(NameA, NameB, c.first, c.second, DatumA.a, DatumA.f_1, DatumB.a,
                                       DatumB.f_1),
                  c.ellipsoidPair)
            << c.first << " / " << c.second;
    }
}

// With two equal names every selector names both datums; the first case (A then B) always applies.
TEST(ComposeDatumPair, EqualNamesAlwaysGiveAThenB)
{
    EXPECT_EQ(ComposeDatumPair("SAME", "SAME", "SAME", "SAME", DatumA, DatumB), FieldsA + " " + FieldsB);
    EXPECT_EQ(ComposeDatumPair("", "", "", "", DatumA, DatumB), FieldsA + " " + FieldsB);
}

TEST(ComposeDatumPair, PassesParameterTextsAsTypedButRequiresANumericInverseFlattening)
{
    DatumParameterTexts odd = DatumA;
    odd.a = " 6378137.000";
    odd.dz = "abc";
    EXPECT_EQ(ComposeDatumPair(NameA, NameB, NameA, NameA, odd, DatumB),
              " 6378137.000 0.00335281066474748 0 0 0 0 0 0 abc  6378137.000 0.00335281066474748 0 0 0 0 0 0 abc");

    DatumParameterTexts noFlattening = DatumB;
    // The flattening itself, 1 and a negative value are no inverse flattening: refused as a text that is no
    // number is. 0 is a sphere's.
    for (const char* text : {"", "flat", "297x", "0.0033528106647474", "1", "-298.257223563"}) {
        noFlattening.f_1 = text;
        EXPECT_THROW(ComposeDatumPair(NameA, NameB, NameA, NameB, DatumA, noFlattening), EConvertError) << text;
        EXPECT_THROW(ComposeEllipsoidPair(NameA, NameB, NameB, NameA, "1", "298", "2", text), EConvertError)
            << text;
    }
    noFlattening.f_1 = "0";
    EXPECT_EQ(ComposeDatumPair(NameA, NameB, NameB, NameB, DatumA, noFlattening),
              "6378388 0 1.2 -0.5 0.2 0.9 -87 -98 -121 6378388 0 1.2 -0.5 0.2 0.9 -87 -98 -121");
    EXPECT_EQ(ComposeEllipsoidPair(NameA, NameB, NameB, NameA, "6378137", "298", "6371000", "0"),
              "6371000 0 6378137 0.00335570469798658");
    // A datum that no selector names is not read.
    EXPECT_NO_THROW(ComposeDatumPair(NameA, NameB, NameA, NameA, DatumA, noFlattening));
}

TEST(ComposeTmParameters, ReadsTheAnglesAsDDmOrDmsAndPassesTheRestAsTyped)
{
    EXPECT_EQ(ComposeTmParameters("-30  44  55.876", "0", "1", "9500000", "0"),
              "-30.7488544444444 0 1 9500000 0");
    EXPECT_EQ(ComposeTmParameters("51", "30 30", "0.9996", "500000", "10000000"), "51 30.5 0.9996 500000 10000000");
    EXPECT_EQ(ComposeTmParameters("", "x", "", "", ""), "0 0   ");
}

} // namespace

} // namespace geodesy_test
