#pragma once
// Building blocks of the DXF import tests: DXF text written from its lines, wrapped in sections, loaded into
// a canvas from a private folder, and the imported shapes looked at by kind.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "canvas/QuarexCanvas.h"
#include "platform/vcl/Answerer.h"
#include "tests/canvas/ProjectFileTesting.h"

// The lines joined, each ended by a line feed.
inline std::string DxfLines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A section of that name holding body, as "0 SECTION 2 name ... 0 ENDSEC".
inline std::string DxfSection(const std::string& name, const std::string& body)
{
    return DxfLines({"0", "SECTION", "2", name}) + body + DxfLines({"0", "ENDSEC"});
}

// A file of an ENTITIES section holding body, and the end-of-file record.
inline std::string DxfEntities(const std::string& body)
{
    return DxfSection("ENTITIES", body) + DxfLines({"0", "EOF"});
}

class DxfImport : public ::testing::Test {
protected:
    void SetUp() override { Answerer::UseScript(); }

    // Writes text as the file `name` of the test's folder and imports it; the result of DXFLoad.
    bool Load(const std::string& text, const std::string& name = "drawing.dxf")
    {
        WriteBytes(Folder.File(name), text);
        return Canvas.DXFLoad(Folder.File(name));
    }
    // Imports an ENTITIES section holding body and expects exactly one shape of that class.
    template <class Shape>
    const Shape& LoadOne(const std::string& body)
    {
        EXPECT_TRUE(Load(DxfEntities(body)));
        EXPECT_EQ(Canvas.Shapes.size(), 1u);
        static const Shape none;
        if (Canvas.Shapes.size() != 1)
            return none;
        const auto* shape = dynamic_cast<const Shape*>(Canvas.Shapes.front().get());
        EXPECT_NE(shape, nullptr);
        return shape ? *shape : none;
    }
    // The import layer's record.
    TQLayer& ImportLayer() { return *Canvas.FindLayer(Canvas.DxfLayerId); }
    // Imports an empty drawing so that the import layer exists, for a test to set its pen: the next import
    // of the same file name keeps the layer.
    TQLayer& OpenImportLayer()
    {
        Load(DxfEntities(""));
        return ImportLayer();
    }

    TempFolder Folder;
    TQuarexCanvas Canvas{nullptr};
};
