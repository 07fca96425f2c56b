// The bound of a text file read into a memo or a grid: refused with the file and the limit, unread past it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TextFileBounds.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class TextFileBoundsTest : public TempFolderTest {
protected:
    String Write(const std::string& name, const std::string& bytes)
    {
        const String path = FDir + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The message of the refusal, "" when the file was taken.
    static String Refusal(const String& path, const TTextFileBounds& bounds)
    {
        try {
            CheckTextFileWithin(path, bounds);
            return "";
        } catch (const EFOpenError& error) {
            return error.Message;
        }
    }
};

TEST_F(TextFileBoundsTest, FilesAtAndPastTheBounds)
{
    const TTextFileBounds bounds{10, 4};
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Refusal; // after "Cannot open file "<path>": "
    } cases[] = {
        {"at both limits", "abcd\r\nef\r\n", nullptr},
        {"one byte over the size", "abcd\r\nefgh\r", "it is larger than 10 bytes, the limit for this kind of file."},
        {"line over at the end, no line end", "ab\nc\nefgxy", "line 3 is longer than 4 bytes."},
        {"CR LF is one line end, CR alone one", "a\r\nb\rcdefg", "line 3 is longer than 4 bytes."},
        {"empty lines count", "\n\n\nabcde", "line 4 is longer than 4 bytes."},
        {"empty file", "", nullptr},
    };
    for (const auto& c : cases) {
        const String path = Write("case.txt", c.Bytes);
        EXPECT_EQ(Refusal(path, bounds), c.Refusal ? "Cannot open file \"" + path + "\": " + c.Refusal : "")
            << c.Name;
    }
}

// A file far beyond the bound is refused by its size, unread: a sparse file of 4 GiB takes no time or memory.
TEST_F(TextFileBoundsTest, LargeFileIsRefusedUnread)
{
    const String path = Write("sparse.txt", "");
    std::filesystem::resize_file(path, std::uintmax_t{4} << 30);
    EXPECT_EQ(Refusal(path, TTextFileBounds{1 << 20, 4096}),
              "Cannot open file \"" + path + "\": it is larger than 1048576 bytes, the limit for this kind of file.");
}

// A file that is not regular says no size (a pipe, a character device) or a wrong one (a file of /proc says 0):
// the bound is kept by counting its bytes, and an endless one is refused after the bound.
TEST_F(TextFileBoundsTest, FilesWithoutASizeAreCountedAsTheyAreRead)
{
    const String pipe = FDir + "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The writer stops when the reader closes its end.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] {
        const int fd = ::open(pipe.c_str(), O_WRONLY);
        const std::string block(4096, 'x');
        for (int i = 0; i < 1024 && ::write(fd, block.data(), block.size()) > 0; ++i) {
        }
        ::close(fd);
    });
    const String pipeRefusal = Refusal(pipe, TTextFileBounds{1 << 20, 0});
    writer.join();
    std::signal(SIGPIPE, previous);
    const String larger = "it is larger than 1048576 bytes, the limit for this kind of file.";
    EXPECT_EQ(pipeRefusal, "Cannot open file \"" + pipe + "\": " + larger);
    EXPECT_EQ(Refusal("/dev/zero", TTextFileBounds{1 << 20, 0}), "Cannot open file \"/dev/zero\": " + larger);
    EXPECT_EQ(Refusal("/proc/self/status", TTextFileBounds{100, 0}),
              "Cannot open file \"/proc/self/status\": it is larger than 100 bytes, the limit for this kind of file.");
    EXPECT_EQ(Refusal("/proc/self/status", TTextFileBounds{1 << 20, 0}), "");
}

TEST_F(TextFileBoundsTest, UnreadableFilesSayTheSystemsReason)
{
    std::filesystem::create_directory(FDir + "folder.txt");
    EXPECT_EQ(Refusal(FDir + "folder.txt", {}), "Cannot open file \"" + FDir + "folder.txt\": Is a directory");
    EXPECT_EQ(Refusal(FDir + "none.txt", {}), "Cannot open file \"" + FDir + "none.txt\": No such file or directory");
}

// The lines stay as they were when the file is refused, and are the file's when it is taken.
TEST_F(TextFileBoundsTest, LinesAreLoadedOnlyWithinTheBounds)
{
    TStringList lines;
    lines.Add("kept");
    EXPECT_THROW(LoadLinesWithin(lines, Write("long.txt", "12345\r\n"), TTextFileBounds{100, 4}), EFOpenError);
    EXPECT_EQ(lines.Text(), "kept\r\n");
    LoadLinesWithin(lines, Write("short.txt", "\xEF\xBB\xBF" "1234\n56"), TTextFileBounds{100, 4});
    EXPECT_EQ(lines.Text(), "1234\r\n56\r\n");
    EXPECT_EQ(ReadTextFileWithin(FDir + "short.txt", TTextFileBounds{100, 4}), "\xEF\xBB\xBF" "1234\n56");
}

} // namespace
