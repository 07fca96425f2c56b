#pragma once
// A ZIP archive of one deflated member, written front to back while the member's bytes come: the member's
// header says that its CRC and sizes follow its data (a data descriptor), and the central directory at the end
// repeats them, as every unzip reads them. Memory stays at deflate's window and one output buffer, whatever
// the member's size. Members and archives up to 4 GiB (no ZIP64).
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/vcl/Types.h"

class TZipMemberStream {
public:
    // `sink` takes each piece of the archive, in order; its false fails the stream.
    using TSink = std::function<bool(const char* data, std::size_t size)>;
    TZipMemberStream(const String& memberName, TSink sink);
    ~TZipMemberStream();
    TZipMemberStream(const TZipMemberStream&) = delete;
    TZipMemberStream& operator=(const TZipMemberStream&) = delete;

    // Deflates the bytes into the member; false when the sink failed or the archive would pass 4 GiB.
    bool Write(const char* data, std::size_t size);
    // Ends the member and writes the central directory; false as Write.
    bool Finish();
    // True when the stream failed because the archive would pass 4 GiB.
    bool TooLarge() const;

private:
    struct TState;
    std::unique_ptr<TState> F;
};
