#pragma once
// KMZ files that cannot be read, written into a test's folder: the readers of both programs must say why.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/KmzFile.h"

struct TBrokenKmz {
    std::filesystem::path Whole;    // a sound archive whose doc.kml is 20000 bytes of 'k'
    std::filesystem::path Text;     // plain text: no ZIP archive
    std::filesystem::path Cut;      // the sound archive's first half: its directory is gone
    std::filesystem::path Damaged;  // the sound archive with its deflated bytes spoiled: opens, does not inflate
};

inline TBrokenKmz WriteBrokenKmz(const std::filesystem::path& folder)
{
    const TBrokenKmz files{folder / "whole.kmz", folder / "text.kmz", folder / "cut.kmz", folder / "damaged.kmz"};
    WriteKmz(files.Whole, std::string(20000, 'k'));
    std::string whole;
    {
        std::ifstream in(files.Whole, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(files.Text) << "this is no zip archive, only text";
    std::ofstream(files.Cut, std::ios::binary) << whole.substr(0, whole.size() / 2);
    for (std::size_t i = 40; i < 60; ++i)
        whole[i] = static_cast<char>(whole[i] ^ 0x5a);
    std::ofstream(files.Damaged, std::ios::binary) << whole;
    return files;
}
