#pragma once
// What the file-reading fuzz entries share: a private folder for their files and the input written into it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/vcl/CaughtErrors.h"

// A private folder below $TMPDIR (else /tmp) whose name begins with prefix, made when the object is made and
// removed with everything in it when it goes; aborts when it cannot be made.
class TFuzzFolder {
public:
    explicit TFuzzFolder(const char* prefix)
    {
        const char* tmp = std::getenv("TMPDIR");
        Path = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
        if (!mkdtemp(Path.data()))
            std::abort();
    }
    TFuzzFolder(const TFuzzFolder&) = delete;
    TFuzzFolder& operator=(const TFuzzFolder&) = delete;
    ~TFuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }

    // The path of the file name in the folder.
    std::string File(const std::string& name) const { return Path + "/" + name; }

private:
    std::string Path;
};

// Writes the fuzz input as the file path, replacing it; aborts when it cannot be written.
inline void WriteFuzzInput(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file)
        std::abort();
}

// A logic error that a loader caught and turned into "file refused" is a fault of the program: the fuzzer
// stops on it. Called from LLVMFuzzerInitialize.
inline void AbortOnCaughtLogicErrors()
{
    SetCaughtLogicErrorHandler([](const std::exception&) { std::abort(); });
}
