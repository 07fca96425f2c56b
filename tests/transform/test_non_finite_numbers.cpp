// Numbers that read as no finite number ("1e3080" and "-1e400" beyond a double's range, "nan", "inf") in the
// files every reader takes: none of them becomes a coordinate or a depth. The DXF preview passes the entity over
// and counts it, the canvas import is refused with the line, and the point, record and log readers skip the
// line.
#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "canvas/DxfFile.h"
#include "canvas/QuarexCanvas.h"
#include "canvas/XyzReader.h"
#include "platform/vcl/Answerer.h"
#include "gnss/sentences/NmeaChecksum.h"
#include "tests/transform/TransformTesting.h"
#include "transformcore/DepthRecords.h"
#include "transformcore/DxfPreview.h"
#include "transformcore/SoundingMerge.h"

namespace {

using transform_test::ScratchFolder;
using transform_test::WriteBytes;

// Two POINTs in the ENTITIES section: the first with `x` as its easting (its value on line 8), then (5, 6).
std::string TwoPoints(const std::string& x)
{
    return "0\nSECTION\n2\nENTITIES\n0\nPOINT\n10\n" + x + "\n20\n2\n0\nPOINT\n10\n5\n20\n6\n0\nENDSEC\n0\nEOF\n";
}

TEST(NonFiniteNumbers, NoReaderTakesOne)
{
    const struct {
        const char* text;
        bool numberForm; // written as a number, beyond a double's range
    } cases[] = {{"1e3080", true}, {"-1e400", true}, {"nan", false}, {"inf", false}};
    ScratchFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        const std::string drawing = folder.File("points.dxf");
        WriteBytes(drawing, TwoPoints(text));

        // The DXF preview: a number beyond the range passes its entity over, said with its line; a word is no
        // number and counts as 0. Every vertex and the extents stay finite.
        {
            TDxfFile file;
            ASSERT_TRUE(file.Open(drawing));
            TCadCoordinateList xs, ys;
            TCadKindList kinds;
            TCadIdList ids;
            double minX = 0, maxX = 0, minY = 0, maxY = 0;
            TCadListWriter writer(&xs, &ys, &kinds, &ids, minX, maxX, minY, maxY);
            TDxfPreviewRefused refused;
            ASSERT_EQ(ReadDxfPreview(file, writer, refused), TDxfPreviewEnd::Read);
            ASSERT_EQ(xs.Count(), c.numberForm ? 1 : 2);
            EXPECT_EQ(refused.Entities, c.numberForm ? 1 : 0);
            EXPECT_EQ(refused.FirstLine, c.numberForm ? 8u : 0u);
            EXPECT_EQ(std::string(xs[xs.Count() - 1]), "5.000");
            EXPECT_EQ(std::string(ys[ys.Count() - 1]), "6.000");
            for (const double bound : {minX, maxX, minY, maxY})
                EXPECT_TRUE(std::isfinite(bound)) << bound;
            EXPECT_EQ(maxX, 5);
        }

        // The canvas's DXF import: refused with the file, the line and the value; nothing drawn.
        {
            TQuarexCanvas canvas(nullptr);
            Answerer::UseScript();
            EXPECT_FALSE(canvas.DXFLoad(drawing));
            EXPECT_TRUE(canvas.Shapes.empty());
            ASSERT_EQ(Answerer::Requests().size(), 1u);
            EXPECT_EQ(Answerer::Requests()[0].Text,
                      "Failed to load DXF file: " + drawing + "\nLine 8: The value '" + text + "' is not a finite number.");
        }

        // The canvas's XYZ import: the line is skipped, in each of the three places.
        for (const std::string& line : {text + " 2 3", "1 " + text + " 3", "1 2 " + text}) {
            std::istringstream in(line + "\n4 5 6\n");
            TXyzPoints points;
            ASSERT_TRUE(ReadXyzPoints(in, points));
            ASSERT_EQ(points.X.size(), 1u) << line;
            EXPECT_EQ(points.X[0], 4);
        }

        // The HydroBox depth records: the record is skipped and counted.
        TOdcRecord record;
        EXPECT_FALSE(ScanOdcRecord("$SDODC,11:18:00,N33.43.9400,W118.15.9400,B," + text + ",M,A", record));
        EXPECT_FALSE(ScanOdcRecord("$SDODC,11:18:00,N33." + text + ",W118.15.9400,B,20.4,M,A", record));
        EXPECT_TRUE(ScanOdcRecord("$SDODC,11:18:00,N33.43.9400,W118.15.9400,B,20.4,M,A", record));

        // The merge's logs: the sounder line and the GGA line are not read.
        const String stamp = "2024-03-01 093015789 ";
        long long ms = 0;
        size_t rest = 0;
        const String depthLine = stamp + NmeaSentenceOf("SDDPT," + text + ",0.5");
        ASSERT_TRUE(ScanStampTime(depthLine, ms, &rest));
        double depth = 0;
        EXPECT_FALSE(ScanSounderDepth(depthLine, rest, "DPT", depth)) << depth;
        EXPECT_TRUE(ScanSounderDepth(stamp + NmeaSentenceOf("SDDPT,12.5,0.5"), rest, "DPT", depth));
        for (const std::string& field : {"4100." + text + ",N,02900.5,E", "4100.5,N,029" + text + ",E"}) {
            const String gga = stamp + NmeaSentenceOf("GPGGA,093015.00," + field + ",4,12,0.8,12.3,M,35.1,M,,");
            TGgaFix fix;
            EXPECT_FALSE(ScanGgaSentence(gga, rest, fix)) << field;
        }
        TGgaFix fix;
        EXPECT_TRUE(ScanGgaSentence(stamp + NmeaSentenceOf("GPGGA,093015.00,4100.5,N,02900.5,E,4,12,0.8,12.3,M,35.1,M,,"),
                                    rest, fix));
    }
}

} // namespace
