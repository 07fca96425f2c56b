// Line, pair and section reading of an ASCII DXF file.
#include "canvas/DxfFile.h"

#include "canvas/DxfValues.h"

TDxfFile::~TDxfFile()
{
    if (File)
        std::fclose(File);
}

bool TDxfFile::Open(const UnicodeString& path)
{
    File = std::fopen(path.c_str(), "rb");
    return File != nullptr;
}

void TDxfFile::SkipByteOrderMark()
{
    unsigned char head[3] = {};
    if (std::fread(head, 1, 3, File) == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return;
    Rewind();
}

void TDxfFile::Rewind()
{
    std::clearerr(File);
    std::fseek(File, 0, SEEK_SET);
}

bool TDxfFile::ReadLine(std::string& line)
{
    line.clear();
    int c = std::getc(File);
    if (c == EOF)
        return false;
    for (; c != EOF && c != '\n'; c = std::getc(File)) {
        if (line.size() < MaxLineBytes)
            line.push_back(static_cast<char>(c));
    }
    return true;
}

bool TDxfFile::ReadTrimmedLine(std::string& line)
{
    if (!ReadLine(line))
        return false;
    TrimBlanks(line);
    return true;
}

bool TDxfFile::ReadPair(int& code, std::string& value)
{
    std::string codeLine;
    if (!ReadTrimmedLine(codeLine) || codeLine == "0")
        return false;
    if (!ReadTrimmedLine(value))
        return false;
    code = DxfInteger(codeLine);
    return true;
}

bool TDxfFile::SeekSection(const char* name)
{
    std::string line;
    while (ReadTrimmedLine(line)) {
        if (line != "0")
            continue;
        if (!ReadTrimmedLine(line))
            return false;
        if (line != "SECTION")
            continue;
        if (!ReadLine(line) || !ReadTrimmedLine(line))
            return false;
        if (line == name)
            return true;
    }
    return false;
}
