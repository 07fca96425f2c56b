#pragma once
// Building blocks of the project file tests: a private folder, files written and read whole, and the saved
// text of a canvas without its date line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "canvas/ProjectStream.h"
#include "canvas/QuarexCanvas.h"
#include "platform/vcl/SysUtils.h"

// A fresh folder under the system's temporary folder, removed with its contents at the end of the test.
class TempFolder {
public:
    TempFolder()
    {
        String pattern = (std::filesystem::temp_directory_path() / "xqm_project.XXXXXX").string();
        if (mkdtemp(pattern.data()))
            Path = pattern;
        EXPECT_FALSE(Path.empty());
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(Path, ignored);
    }
    String File(const String& name) const { return Path + "/" + name; }
    // The names in the folder, sorted.
    std::vector<String> Names() const
    {
        std::vector<String> names;
        for (const auto& entry : std::filesystem::directory_iterator(Path))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    String Path;
};

inline String ReadBytes(const String& path)
{
    String bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
}

inline void WriteBytes(const String& path, const String& bytes)
{
    ASSERT_TRUE(WriteFileAtomically(path, bytes)) << path;
}

// The keyword text inside a saved project file.
inline String InflatedText(const String& path)
{
    String text;
    EXPECT_TRUE(UnpackProjectText(ReadBytes(path), text)) << path;
    return text;
}

inline std::vector<String> LinesOf(std::string_view text)
{
    std::vector<String> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return lines;
}

// The text of `canvas` as CadSave writes it, with the third line (the date of writing) left out.
inline String SavedText(TQuarexCanvas& canvas, const TempFolder& folder)
{
    const String path = folder.File("saved.xqm");
    EXPECT_TRUE(canvas.CadSave(path, -1));
    std::vector<String> lines = LinesOf(InflatedText(path));
    EXPECT_GE(lines.size(), 3u);
    if (lines.size() >= 3)
        lines.erase(lines.begin() + 2);
    String text;
    for (const String& line : lines)
        text += line + '\n';
    return text;
}

// Loads keyword text stored plainly, as an older or a foreign writer may have left it.
inline bool LoadText(TQuarexCanvas& canvas, const TempFolder& folder, const String& text, int mode)
{
    const String path = folder.File("plain.xqm");
    WriteBytes(path, text);
    return canvas.CadLoad(path, -1, -1, mode);
}

// The names of the canvas's layers in table order.
inline std::vector<String> LayerNames(const TQuarexCanvas& canvas)
{
    std::vector<String> names;
    for (const auto& layer : canvas.Layers)
        names.push_back(layer->Name);
    return names;
}
