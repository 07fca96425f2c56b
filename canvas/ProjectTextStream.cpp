// Inflating a project file's text beside the reading of its records.
#include "canvas/ProjectTextStream.h"

#include <cerrno>
#include <exception>
#include <system_error>

#include "platform/vcl/SysError.h"

TProjectTextStream::TProjectTextStream(String&& bytes, size_t limit) : FBytes(std::move(bytes)), FLimit(limit)
{
    if (IsPackedProjectText(FBytes)) {
        try {
            FThread = std::thread(&TProjectTextStream::Inflate, this);
        } catch (const std::system_error&) {
            Inflate(); // no thread to spare: the whole text now, before it is read
        }
        return;
    }
    FFault = PlainProjectTextFault(FBytes, FLimit);
    FSound = FFault.empty();
    FEnded = true;
    if (FSound) {
        FPlain = FBytes;
        FInflated = FBytes.size();
    }
}

TProjectTextStream::~TProjectTextStream()
{
    FStop = true;
    if (FThread.joinable())
        FThread.join();
}

void TProjectTextStream::Inflate()
{
    String fault;
    bool sound = false;
    try {
        const auto take = [this](TInflatedText&& piece) {
            const std::lock_guard lock(FMutex);
            FInflated += piece.Size;
            FPieces.push_back(std::move(piece));
            FChanged.notify_all();
            return !FStop;
        };
        const auto spare = [this] {
            const std::lock_guard lock(FMutex);
            std::unique_ptr<char[]> block;
            if (!FSpare.empty()) {
                block = std::move(FSpare.back());
                FSpare.pop_back();
            }
            return block;
        };
        sound = InflateProjectText(FBytes, FLimit, take, &fault, spare);
    } catch (const std::exception&) {
        fault = SysErrorMessage(ENOMEM); // no memory for the text
    }
    const std::lock_guard lock(FMutex);
    FEnded = true;
    FSound = sound;
    FFault = fault;
    FChanged.notify_all();
}

bool TProjectTextStream::Next(std::string_view& piece)
{
    if (!FPlain.empty()) {
        // The one piece of a plain text.
        piece = FPlain;
        FPlain = {};
        FGivenBytes = FGiven.Size = piece.size();
        FGiven.BytesTaken = FBytes.size();
        return true;
    }
    std::unique_ptr<char[]> done = std::move(FGiven.Text);
    std::unique_lock lock(FMutex);
    // The block of the piece read goes to the inflating, unless it grew for a long line.
    if (done && FGiven.Capacity == ProjectTextPieceSize)
        FSpare.push_back(std::move(done));
    FChanged.wait(lock, [this] { return !FPieces.empty() || FEnded; });
    if ((FEnded && !FSound) || FPieces.empty())
        return false;
    FTakenBefore = FGiven.BytesTaken;
    FGiven = std::move(FPieces.front());
    FPieces.pop_front();
    FGivenBytes += FGiven.Size;
    piece = std::string_view(FGiven.Text.get(), FGiven.Size);
    return true;
}

size_t TProjectTextStream::Ready(size_t wanted)
{
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [&] { return FInflated - FGivenBytes >= wanted || FEnded; });
    return FInflated - FGivenBytes;
}

double TProjectTextStream::Part(size_t offset) const
{
    if (FGiven.Size == 0 || FBytes.empty())
        return 0.0;
    const double within = static_cast<double>(offset) / static_cast<double>(FGiven.Size);
    const double inflated = static_cast<double>(FGiven.BytesTaken - FTakenBefore);
    const double taken = static_cast<double>(FTakenBefore) + within * inflated;
    return taken / static_cast<double>(FBytes.size());
}

bool TProjectTextStream::Finish(String& reason)
{
    std::unique_lock lock(FMutex);
    FChanged.wait(lock, [this] { return FEnded; });
    if (!FSound)
        reason = FFault;
    return FSound;
}
