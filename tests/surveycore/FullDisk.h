#pragma once
// A full disk under one folder for a test: a small tmpfs mounted on the folder and filled up (superuser), or,
// without the right to mount, the class library's simulated full disk (every file it writes is then full).
#include <sys/mount.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/vcl/FileWrite.h"

namespace survey_test {

class TFullDisk {
public:
    explicit TFullDisk(std::filesystem::path folder) : FFolder(std::move(folder))
    {
        std::filesystem::create_directories(FFolder);
        FMounted = ::mount("tmpfs", FFolder.c_str(), "tmpfs", 0, "size=64k") == 0;
        std::printf("full disk: %s\n", FMounted ? "a 64 KiB tmpfs" : "the simulated full disk");
    }
    // A failed assertion must not leave the tmpfs on the scratch folder.
    ~TFullDisk()
    {
        Free();
        if (FMounted)
            ::umount(FFolder.c_str());
    }
    TFullDisk(const TFullDisk&) = delete;
    TFullDisk& operator=(const TFullDisk&) = delete;

    void Fill()
    {
        if (!FMounted) {
            SimulateDiskFull(0);
            return;
        }
        // A file on the tmpfs still fills the rest of its last page after this.
        std::ofstream filler(FFolder / FillerName, std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size()))
            ;
    }
    void Free()
    {
        if (FMounted)
            std::filesystem::remove(FFolder / FillerName);
        else
            SimulateDiskFull(-1);
    }

    // The file that fills the tmpfs, not one of the test's.
    static constexpr const char* FillerName = "filler";

private:
    std::filesystem::path FFolder;
    bool FMounted = false;
};

} // namespace survey_test
