#pragma once
// The keyword text of a project file as its records are read: a compressed text is inflated on a thread of its
// own, piece by piece, while the reader reads the pieces inflated before.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "canvas/ProjectRecords.h"
#include "canvas/ProjectStream.h"

class TProjectTextStream final : public TTextPieces {
public:
    // Takes the bytes of a project file. Plain bytes (without the magic) are checked here and are the one piece
    // of the text; compressed bytes start their inflating (here and now when no thread can start).
    explicit TProjectTextStream(String&& bytes, size_t limit = MaxProjectTextSize);
    // Stops the inflating where it is.
    ~TProjectTextStream() override;
    TProjectTextStream(const TProjectTextStream&) = delete;
    TProjectTextStream& operator=(const TProjectTextStream&) = delete;

    // The pieces of the text in order, each valid until the next call; none once the text has failed (the
    // pieces given before are then no sound text).
    bool Next(std::string_view& piece) override;
    size_t Ready(size_t wanted) override;
    // The part of the file's bytes inflated up to `offset` into the last piece given.
    double Part(size_t offset) const override;
    // Waits for the end of the text: whether it is whole and sound, as UnpackProjectText tells it; else false
    // with `reason` telling why (the system's reason when there was no memory for it).
    bool Finish(String& reason);

private:
    void Inflate();

    String FBytes;
    size_t FLimit;
    std::string_view FPlain; // the text of plain bytes

    std::mutex FMutex;
    std::condition_variable FChanged;
    std::deque<TInflatedText> FPieces;             // inflated and not yet given, in order
    std::vector<std::unique_ptr<char[]>> FSpare;   // blocks of pieces read, for the next pieces
    size_t FInflated = 0;                          // bytes of text inflated
    bool FEnded = false;
    bool FSound = false;
    String FFault;
    std::atomic<bool> FStop{false};

    // Of the reading thread alone.
    TInflatedText FGiven;   // the piece given last
    size_t FGivenBytes = 0; // bytes of text in the pieces given
    size_t FTakenBefore = 0; // bytes of the file inflated up to the start of the piece given last

    std::thread FThread;
};
