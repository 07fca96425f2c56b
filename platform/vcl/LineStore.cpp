#include "platform/vcl/LineStore.h"

#include <limits>

#include "platform/vcl/SysUtils.h"

namespace {

constexpr std::size_t MaxBufferBytes = std::numeric_limits<std::uint32_t>::max();

[[noreturn]] void TooLong()
{
    throw EStringListError("The lines are longer than 4 GiB, more than a list holds");
}

} // namespace

TLineStore::TLine TLineStore::Append(std::string_view line)
{
    // A line of this very buffer would move under its view.
    if (line.data() >= FBuffer.data() && line.data() < FBuffer.data() + FBuffer.size()) {
        const String copy(line);
        return Append(copy);
    }
    if (FLiveBytes + line.size() > MaxBufferBytes)
        TooLong();
    const std::size_t dead = FBuffer.size() - FLiveBytes;
    if ((dead > FLiveBytes && dead > 4096) || FBuffer.size() + line.size() > MaxBufferBytes)
        Pack(line.size());
    const TLine placed{static_cast<std::uint32_t>(FBuffer.size()), static_cast<std::uint32_t>(line.size())};
    FBuffer.append(line);
    FLiveBytes += line.size();
    return placed;
}

void TLineStore::Pack(std::size_t room)
{
    String packed;
    packed.reserve(FLiveBytes + room);
    for (TLine& line : FLines) {
        const std::string_view text = View(line);
        line.Offset = static_cast<std::uint32_t>(packed.size());
        packed.append(text);
    }
    FBuffer = std::move(packed);
}

void TLineStore::Insert(std::size_t index, std::string_view line)
{
    const TLine placed = Append(line);
    FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(index), placed);
}

void TLineStore::Put(std::size_t index, std::string_view line)
{
    // The old text stays until the new one is placed: a failure leaves the line as it was.
    const std::uint32_t oldLength = FLines[index].Length;
    const TLine placed = Append(line);
    FLines[index] = placed;
    FLiveBytes -= oldLength;
}

void TLineStore::Erase(std::size_t index)
{
    FLiveBytes -= FLines[index].Length;
    FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(index));
    if (FLines.empty())
        Clear();
}

void TLineStore::Clear()
{
    FBuffer = String();
    FLines = std::vector<TLine>();
    FLiveBytes = 0;
}

void TLineStore::Assign(String&& text)
{
    if (text.size() > MaxBufferBytes)
        TooLong();
    // Counted first, so the entries take their room exactly once.
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        count += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    const bool lastEnded = text.empty() || text.back() == '\n' || text.back() == '\r';
    Clear();
    FLines.reserve(count + (lastEnded ? 0 : 1));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == String::npos)
            end = text.size();
        FLines.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start)});
        FLiveBytes += end - start;
        start = end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? end + 2
                                                                                                         : end + 1;
    }
    FBuffer = std::move(text);
}
