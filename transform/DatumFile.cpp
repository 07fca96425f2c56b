#include "transform/DatumFile.h"

#include <algorithm>

#include "platform/vcl/TextFileBounds.h"

DatumFileTexts ReadDatumFile(const String& fileName)
{
    TStringList lines;
    LoadLinesWithin(lines, fileName, TTextFileBounds{DatumFileMaxBytes});
    DatumFileTexts texts;
    const int count = std::min(lines.Count(), DatumFileLineCount);
    for (int i = 0; i < count; ++i)
        texts[i] = lines[i].substr(0, DatumFileMaxLineLength);
    return texts;
}

void WriteDatumFile(const String& fileName, const DatumFileTexts& texts)
{
    TStringList lines;
    for (const String& text : texts)
        lines.Add(text);
    lines.SaveToFile(fileName);
}
