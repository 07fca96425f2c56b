#pragma once
// Helpers of the tests of the four conversion tabs: Zentova started as the program starts it, with datum A
// "WGS84" (WGS 84, no shift) and datum B "LOCAL" (International 1924 with parameters of the test's choice), the
// reference tables of tests/data/transform/, and the numbers of the texts the tabs show.
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geodesy/NumberText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/CLocaleScope.h"
#include "tests/transform/TransformTesting.h"
#include "tests/transform/ZentovaShown.h"
#include "transform/SVP.h"
#include "transform/ZentovaStart.h"
#include "transform/uAbout.h"
#include "transform/uGeoForm.h"

namespace conversion_test {

using Row = std::vector<String>;

// Local to WGS 84 in the coordinate frame convention: ppm, rx, ry, rz (arc-seconds), dx, dy, dz (m).
inline const std::array<const char*, 7> SevenParameters{"-1.2747", "-0.3366", "0.457", "-1.8422",
                                                        "-106.8686", "52.2978", "-103.7239"};
inline const std::array<const char*, 7> ThreeParameters{"0", "0", "0", "0", "-87", "-98", "-121"};

// The rows of a reference table whose first word is `kind`, the numbers after it.
inline std::vector<std::vector<long double>> ReferenceRows(const std::string& table, const std::string& kind)
{
    std::ifstream in(std::string(XQM_TEST_DATA) + "/transform/" + table);
    EXPECT_TRUE(in.good()) << "missing reference table " << table;
    std::vector<std::vector<long double>> rows;
    std::string line;
    const TCLocaleScope pointDecimals; // the tables are written with '.'
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string first;
        if (!(fields >> first) || first != kind)
            continue;
        std::vector<long double> row;
        for (std::string field; fields >> field;)
            row.push_back(std::stold(field));
        rows.push_back(row);
    }
    EXPECT_FALSE(rows.empty()) << kind;
    return rows;
}

// A number as a test writes it into an edit or a cell: all its digits, '.' as the separator.
inline String Text(long double value)
{
    return GeneralText(value);
}

// The number an edit or a cell shows; NaN when it holds no single number.
inline long double Value(const String& text)
{
    std::array<long double, 1> value{};
    return ReadNumberFields(text, value) == 1 ? value[0] : std::numeric_limits<long double>::quiet_NaN();
}

class ConversionTabs : public transform_test::ZentovaShown {
protected:
    void SetUp() override
    {
        UseScratchSettings();
        StartZentova();
        Application->ProcessMessages();
        SetDatums(SevenParameters);
        Answerer::UseScript();
    }

    // Datum A "WGS84" and datum B "LOCAL" on the International 1924 ellipsoid with the given parameters; the
    // TM parameters of UTM zone 39 (central meridian 51). Changing a datum resets every selector.
    static void SetDatums(const std::array<const char*, 7>& localParameters)
    {
        const std::array<const char*, 10> wgs{"WGS84", "0", "0", "0", "0", "0", "0", "0", "6378137", "298.257223563"};
        std::array<const char*, 10> local{"LOCAL", "", "", "", "", "", "", "", "6378388", "297"};
        std::copy(localParameters.begin(), localParameters.end(), local.begin() + 1);
        for (const auto& [choice, texts] : {std::pair{DatumChoice::A, wgs}, std::pair{DatumChoice::B, local}}) {
            const auto edits = fd->DatumFileEdits(choice);
            for (std::size_t i = 0; i < edits.size(); ++i)
                edits[i]->Text = texts[i];
        }
        fTMParameters->CM->Text = "51";
        fTMParameters->RL->Text = "0";
        fTMParameters->SF->Text = "0.9996";
        fTMParameters->FE->Text = "500000";
        fTMParameters->FN->Text = "0";
    }

    // Clicks a selector until it names the datum, as the user does.
    static void Choose(TEdit* selector, DatumChoice datum)
    {
        const String name = datum == DatumChoice::A ? fd->TargetDatumName->Text.Get() : fd->SourceDatumName->Text.Get();
        for (int click = 0; click < 3 && selector->Text != name; ++click)
            selector->Click();
        ASSERT_EQ(selector->Text.Get(), name);
    }

    static void SetPoint(const std::vector<TEdit*>& edits, const Row& texts)
    {
        for (std::size_t i = 0; i < edits.size(); ++i)
            edits[i]->Text = i < texts.size() ? texts[i] : String();
    }

    static Row PointOf(const std::vector<TEdit*>& edits)
    {
        Row row;
        for (TEdit* edit : edits)
            row.push_back(edit->Text);
        return row;
    }

    static void Fill(TStringGrid* grid, const std::vector<Row>& rows)
    {
        grid->RowCount = static_cast<int>(rows.size()) + 1;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                grid->Cells[static_cast<int>(c)][static_cast<int>(r) + 1] = rows[r][c];
    }

    static Row RowOf(TStringGrid* grid, int r)
    {
        Row row;
        for (int c = 0; c < 4; ++c)
            row.push_back(grid->Cells[c][r]);
        return row;
    }

    // The messages shown since the last UseScript.
    static std::vector<String> Messages()
    {
        std::vector<String> texts;
        for (const TDialogRequest& request : Answerer::Requests())
            texts.push_back(request.Text);
        return texts;
    }
};

} // namespace conversion_test
