// The one door of the programs' readers: only a regular file within the reader's bound is opened, anything
// else is refused with its reason at once, before a byte is read; and a write beyond the file-size limit
// fails as a full disk does instead of ending the program.
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/vcl/Application.h"
#include "platform/vcl/LinkFreeRoot.h"
#include "platform/vcl/ReadingFile.h"
#include "platform/vcl/SysUtils.h"
#include "tests/platform/vcl/VclTesting.h"
#include "tests/support/FileSizeLimit.h"

namespace {

using ReadingFileTest = TempFolderTest;

// A FIFO without a writer, an endless device, a socket, a sparse file of 2 GiB past a bound of 1 MiB: each
// would block the window, fill the memory or take many seconds to read. A FIFO that blocked the open would
// hang the test.
TEST_F(ReadingFileTest, OnlyRegularFilesWithinTheBoundAreOpened)
{
    const String fifo = FDir + "fifo.xqm";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const String sparse = FDir + "sparse.xqm";
    ASSERT_TRUE(WriteFileAtomically(sparse, ""));
    std::filesystem::resize_file(sparse, std::uintmax_t{2} << 30);
    const String socketPath = FDir + "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const String small = FDir + "small.txt";
    ASSERT_TRUE(WriteFileAtomically(small, "12345"));

    constexpr std::uint64_t Bound = 1 << 20;
    const struct {
        String Path;
        int Error;
        const char* Reason;
    } cases[] = {
        {fifo, NotRegularFileError, "Not a regular file"},
        {"/dev/zero", NotRegularFileError, "Not a regular file"},
        {"/dev/null", NotRegularFileError, "Not a regular file"},
        {socketPath, NotRegularFileError, "Not a regular file"},
        {sparse, EFBIG, "File too large"},
        {FDir, EISDIR, "Is a directory"},
        {FDir + "none", ENOENT, "No such file or directory"},
        {small, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        int error = -1;
        const TReadingFile file = OpenReadingFile(c.Path, error, Bound);
        EXPECT_EQ(file != nullptr, c.Error == 0);
        EXPECT_EQ(error, c.Error);
        String contents = "kept";
        errno = 0;
        EXPECT_EQ(ReadFileBytes(c.Path, contents, Bound), c.Error == 0);
        if (c.Error != 0) {
            EXPECT_EQ(errno, c.Error);
            EXPECT_EQ(SysErrorMessage(errno), c.Reason);
            EXPECT_EQ(contents, "kept");
        } else {
            EXPECT_EQ(contents, "12345");
        }
        int streamError = -1;
        TReadingStream stream(c.Path, streamError, Bound);
        EXPECT_EQ(stream.IsOpen(), c.Error == 0);
        EXPECT_EQ(streamError, c.Error);
    }
    ::close(listener);
    // The bound holds to the byte: a file of exactly the bound is read, one byte more is not.
    String contents;
    EXPECT_TRUE(ReadFileBytes(small, contents, 5));
    EXPECT_FALSE(ReadFileBytes(small, contents, 4));
    EXPECT_EQ(errno, EFBIG);
    int error = -1;
    TReadingStream stream(small, error);
    std::string line;
    ASSERT_TRUE(std::getline(stream.Stream(), line));
    EXPECT_EQ(line, "12345");
}

// Under a file-size limit (ulimit -f) a write past it raises SIGXFSZ, which ends a process by default: the
// programs' application ignores it, so the save fails with EFBIG and is said, and the old file stays. The child
// starts from the default, whatever an earlier test of this process started.
TEST_F(ReadingFileTest, WritesBeyondTheFileSizeLimitFailInsteadOfEndingTheProgram)
{
    const String path = FDir + "drawing.xqm";
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        Application->Initialize();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool written = WriteFileAtomically(path, String(100000, 'x'));
        ::_exit(!written && errno == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with EFBIG";
    String contents;
    ASSERT_TRUE(ReadFileBytes(path, contents));
    EXPECT_EQ(contents, "old");
}

// A folder below the data root replaced by a link (to another user's folder) is never written through; the
// root itself may be a link, and a path outside the root is not judged.
TEST_F(ReadingFileTest, NoFileIsWrittenThroughALinkBelowTheRoot)
{
    namespace fs = std::filesystem;
    fs::create_directories(FDir + "elsewhere");
    fs::create_directories(FDir + "data/2026-12-14");
    fs::create_directory_symlink(FDir + "elsewhere", FDir + "data/2026-12-14/XQM");
    fs::create_directory_symlink(FDir + "data", FDir + "root");
    SetLinkFreeRoot(FDir + "root/");
    const struct {
        String Path;
        bool Written;
    } cases[] = {
        {FDir + "root/2026-12-14/XQM/drawing.xqm", false},
        {FDir + "root/2026-12-14/drawing.xqm", true},
        {FDir + "root/drawing.xqm", true},
        {FDir + "data/2026-12-14/XQM/outside the root.xqm", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        errno = 0;
        EXPECT_EQ(WriteFileAtomically(c.Path, "drawing"), c.Written);
        EXPECT_EQ(AppendTextLine(c.Path + ".log", "line"), c.Written);
        if (!c.Written) {
            EXPECT_EQ(SysErrorMessage(errno), "A folder of its path is a symbolic link");
        }
    }
    SetLinkFreeRoot("");
    EXPECT_EQ(std::distance(fs::directory_iterator(FDir + "elsewhere"), {}), 2)
        << "only the two files written outside the root";
}

} // namespace
