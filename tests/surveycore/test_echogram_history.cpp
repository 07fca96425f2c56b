// The acoustic waterfall's picture: the depth range and grid from the history, the water columns and profile
// broken by missing depths, the newest depth's pointer and box, and a sample count outside the history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/RecordingCanvas.h"
#include "surveycore/EchogramHistory.h"

namespace {

constexpr int Width = 400;
constexpr int Height = 200;
constexpr TColor WaterColumn = static_cast<TColor>(0xFFB464);
constexpr TColor DepthBox = static_cast<TColor>(0x00FFFF);

// Draws every sample in turn into a fresh history; the recorder holds the last draw.
void DrawAll(TRecordingCanvas& recorder, const std::vector<double>& samples, int count = 10)
{
    TEchogramHistory history;
    TRecordingCanvas scratch;
    for (size_t i = 0; i < samples.size(); ++i)
        DrawEchogramOn(i + 1 == samples.size() ? static_cast<TCanvas&>(recorder) : scratch, Width, Height, history,
                       samples[i], 0.0, 50.0, count);
}

// The grid labels (bold 9 point) in drawing order, each with the row it is written at.
std::vector<std::pair<std::string, int>> GridLabels(const TRecordingCanvas& recorder)
{
    std::vector<std::pair<std::string, int>> labels;
    for (const TCanvasCall& call : recorder.CallsOf("TextOut"))
        if (call.Font.Size == 9)
            labels.emplace_back(std::string(call.Text), call.Args.at(1));
    return labels;
}

// The seabed row of each valid depth, in drawing order.
std::vector<int> SeabedRows(const TRecordingCanvas& recorder)
{
    std::vector<int> rows;
    for (const TCanvasCall& call : recorder.CallsOf("LineTo"))
        if (call.Pen.Width == 3)
            rows.push_back(call.Points.at(0).Y);
    return rows;
}

TEST(EchogramHistory, RangeAndGridFollowTheValidDepths)
{
    using Labels = std::vector<std::pair<std::string, int>>;
    const struct {
        const char* name;
        std::vector<double> samples;
        std::vector<int> seabeds;  // rows of the valid depths, to a pixel
        Labels labels;             // text and row (the grid line's row + 2); empty: not checked
    } cases[] = {
        // Fewer than four depths: 0 to 50 m, a 20 m step.
        {"three depths", {5, 6, 7}, {20, 24, 28}, {{"0m", 2}, {"20m", 82}, {"40m", 162}}},
        {"all equal", {12, 12, 12, 12, 12}, {48, 48, 48, 48, 48}, {{"0m", 2}, {"20m", 82}, {"40m", 162}}},
        // 10 to 20 m: margin 1, range 9 to 21 m, a 5 m step without decimals.
        {"10 to 20 m", {10, 13, 17, 20}, {16, 66, 133, 183}, {{"10m", 18}, {"15m", 102}, {"20m", 185}}},
        // 10.0 to 10.2 m: the margin is raised to 0.3, range 9.7 to 10.5 m.
        {"10.0 to 10.2 m", {10.0, 10.1, 10.2, 10.05}, {75, 100, 125, 87}, {}},
        // Zero and negative samples do not count: three valid depths keep the fixed range.
        {"three valid among zeros", {10, 0, 20, -1, 30}, {40, 80, 120}, {{"0m", 2}, {"20m", 82}, {"40m", 162}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRecordingCanvas recorder;
        DrawAll(recorder, c.samples);
        const std::vector<int> seabeds = SeabedRows(recorder);
        ASSERT_EQ(seabeds.size(), c.seabeds.size());
        for (size_t i = 0; i < seabeds.size(); ++i)
            EXPECT_NEAR(seabeds[i], c.seabeds[i], 1) << i;
        if (c.labels.empty())
            continue;
        EXPECT_EQ(GridLabels(recorder), c.labels);
        // Each grid line spans the width on its label's row.
        for (const auto& [text, row] : c.labels) {
            bool line = false;
            for (const TCanvasCall& call : recorder.CallsOf("LineTo"))
                line = line || (call.Pen.Style == psDot && call.Points.at(0) == TPoint(0, row - 2) &&
                                call.Points.at(1) == TPoint(Width, row - 2));
            EXPECT_TRUE(line) << text;
        }
    }
}

TEST(EchogramHistory, MissingDepthsBreakColumnsAndProfile)
{
    TRecordingCanvas recorder;
    DrawAll(recorder, {10, 0, 12, 14, 16}, 5);
    // Columns 80 pixels wide; the zero sample (column 1) has no water column.
    std::vector<int> columns;
    for (const TCanvasCall& call : recorder.CallsOf("FillRect"))
        if (call.Brush.Color == WaterColumn)
            columns.push_back(call.Args.at(0));
    EXPECT_EQ(columns, (std::vector<int>{0, 160, 240, 320}));
    // The profile joins column centres of neighbouring depths only: 12-14 and 14-16.
    std::vector<int> starts;
    for (const TCanvasCall& call : recorder.CallsOf("LineTo"))
        if (call.Pen.Width == 2)
            starts.push_back(call.Points.at(0).X);
    EXPECT_EQ(starts, (std::vector<int>{200, 280}));
}

TEST(EchogramHistory, NewestDepthPointerOnlyWithinTheRange)
{
    const struct {
        double depth;
        bool pointer;
        const char* box;
    } cases[] = {{5, true, "5.0m"}, {60, false, "60.0m"}, {0, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        TRecordingCanvas recorder;
        DrawAll(recorder, {c.depth});
        bool pointer = false;
        for (const TCanvasCall& call : recorder.CallsOf("LineTo"))
            pointer = pointer ||
                      (call.Points.at(0).X == Width - 40 && call.Points.at(1) == TPoint(Width - 40, Height - 28));
        EXPECT_EQ(pointer, c.pointer);
        bool box = false;
        for (const TCanvasCall& call : recorder.CallsOf("FillRect"))
            box = box || call.Brush.Color == DepthBox;
        EXPECT_EQ(box, c.box != nullptr);
        const auto texts = recorder.CallsOf("TextOut");
        if (c.box) {
            EXPECT_EQ(std::string(texts.back().Text), c.box);
            EXPECT_EQ(texts.back().Font.Size, 12);
        }
    }
}

// The sample count comes unchecked from the settings file: it is held within the history's 200 samples.
TEST(EchogramHistory, SampleCountIsHeldWithinTheHistory)
{
    for (const int count : {-5, 0, 1, 200, 100000}) {
        SCOPED_TRACE(count);
        TEchogramHistory history;
        TRecordingCanvas recorder;
        for (int i = 1; i <= 300; ++i)
            DrawEchogramOn(recorder, Width, Height, history, i, 0.0, 50.0, count);
        const int held = count < 1 ? 1 : count > EchogramCapacity ? EchogramCapacity : count;
        EXPECT_DOUBLE_EQ(history.Depth[held - 1], 300);
        if (held > 1) {
            EXPECT_DOUBLE_EQ(history.Depth[0], 300 - held + 1);
        }
    }
}

}  // namespace
