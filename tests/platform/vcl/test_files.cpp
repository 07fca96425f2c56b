// Files, folders and path names.
#include <functional>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/vcl/FileWrite.h"
#include "platform/vcl/StringList.h"
#include "platform/vcl/SysUtils.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class FilesTest : public TempFolderTest {
protected:
    static String Read(const String& path)
    {
        String contents;
        EXPECT_TRUE(ReadFileBytes(path, contents)) << path;
        return contents;
    }
    static size_t EntryCount(const String& dir)
    {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
    }
};

TEST(PathNames, BothSeparatorsSplitPaths)
{
    const struct {
        const char* Path;
        const char* Name;
        const char* FilePath;
        const char* Dir;
        const char* Ext;
    } cases[] = {
        {"c:\\XQM\\2024-03-07\\LOG\\a.log", "a.log", "c:\\XQM\\2024-03-07\\LOG\\", "c:\\XQM\\2024-03-07\\LOG", ".log"},
        {"/home/u/XQM/b.tar.gz", "b.tar.gz", "/home/u/XQM/", "/home/u/XQM", ".gz"},
        {"/opt/x.d/Velmora", "Velmora", "/opt/x.d/", "/opt/x.d", ""},
        {"mixed/dir\\f.INI", "f.INI", "mixed/dir\\", "mixed/dir", ".INI"},
        {"plain", "plain", "", "", ""},
        {"/root.txt", "root.txt", "/", "/", ".txt"},
        {"dir/", "", "dir/", "dir", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileName(c.Path), c.Name) << c.Path;
        EXPECT_EQ(ExtractFilePath(c.Path), c.FilePath) << c.Path;
        EXPECT_EQ(ExtractFileDir(c.Path), c.Dir) << c.Path;
        EXPECT_EQ(ExtractFileExt(c.Path), c.Ext) << c.Path;
    }
    EXPECT_EQ(ChangeFileExt("/opt/bin/Velmora", ".INI"), "/opt/bin/Velmora.INI");
    EXPECT_EQ(ChangeFileExt("/opt/bin/Velmora.exe", ".INI"), "/opt/bin/Velmora.INI");
    EXPECT_EQ(ChangeFileExt("/opt/x.d/Velmora", ".INI"), "/opt/x.d/Velmora.INI");
    EXPECT_EQ(ChangeFileExt("a.txt", ""), "a");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("c:\\a\\"), "c:\\a\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST_F(FilesTest, FoldersAndFiles)
{
    const String deep = FDir + "a/b/c";
    EXPECT_FALSE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep + "/"));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep)) << "an existing folder is fine";
    EXPECT_FALSE(FileExists(deep)) << "a folder is not a file";
    EXPECT_FALSE(CreateDir(deep)) << "exists already";
    EXPECT_TRUE(CreateDir(deep + "/d"));
    EXPECT_FALSE(ForceDirectories(""));

    const String file = deep + "/f.txt";
    ASSERT_TRUE(WriteFileAtomically(file, "x"));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(ForceDirectories(file + "/sub")) << "a file is in the way";

    ASSERT_TRUE(WriteFileAtomically(deep + "/g.txt", "y"));
    EXPECT_FALSE(RenameFile(file, deep + "/g.txt")) << "an existing target is not replaced";
    EXPECT_EQ(Read(deep + "/g.txt"), "y");
    EXPECT_TRUE(RenameFile(file, deep + "/h.txt"));
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(DeleteFile(deep + "/h.txt"));
    EXPECT_FALSE(DeleteFile(deep + "/h.txt"));
    EXPECT_FALSE(DeleteFile(deep)) << "folders are not deleted as files";
    EXPECT_TRUE(DirectoryExists(GetCurrentDir()));
}

TEST_F(FilesTest, AppendTextLineEndsEachLineWithCrLf)
{
    const String log = FDir + "Events.log";
    EXPECT_TRUE(AppendTextLine(log, "first"));
    EXPECT_TRUE(AppendTextLine(log, ""));
    EXPECT_TRUE(AppendTextLine(log, "\xC3\xA7ift"));
    EXPECT_EQ(Read(log), "first\r\n\r\n\xC3\xA7ift\r\n");
    EXPECT_FALSE(AppendTextLine(FDir + "missing/x.log", "line"));
}

TEST_F(FilesTest, WriteFileAtomicallyReplacesTheWholeFileAndLeavesNoTemporary)
{
    const String path = FDir + "settings.INI";
    ASSERT_TRUE(WriteFileAtomically(path, "old contents that are longer\r\n"));
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(WriteFileAtomically(path, "new\r\n"));
    EXPECT_EQ(Read(path), "new\r\n");
    EXPECT_EQ(EntryCount(FDir), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";

    EXPECT_FALSE(WriteFileAtomically(FDir + "missing/x.INI", "x"));
    EXPECT_FALSE(WriteFileAtomically(FDir, "x")) << "no file name";
    EXPECT_EQ(EntryCount(FDir), 1u);
}

// Every writer of whole files replaces a symbolic link with a file of its own, leaving what it pointed at alone;
// an append refuses the link. Both leave a file its owner made read-only as it was, saying so, also when the
// permissions would not stop the process.
TEST_F(FilesTest, WriteFileAtomicallyNeverWritesThroughALinkNorOverAReadOnlyFile)
{
    const String target = FDir + "target.txt";
    const String path = FDir + "saved.txt";
    struct Case {
        const char* name;
        bool link;
        mode_t mode;
        bool written;
    };
    for (const Case& c : {Case{"a writable file", false, 0640, true}, Case{"a read-only file", false, 0444, false},
                          Case{"a file its owner cannot write", false, 0464, false},
                          Case{"a link to a writable file", true, 0640, true},
                          Case{"a link to a read-only file", true, 0444, true}}) {
        SCOPED_TRACE(c.name);
        ::unlink(path.c_str());
        ::unlink(target.c_str());
        ASSERT_TRUE(WriteFileAtomically(target, "before"));
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        if (c.link)
            ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
        else
            ASSERT_EQ(::rename(target.c_str(), path.c_str()), 0);
        EXPECT_EQ(AppendTextLine(path, "appended"), c.written && !c.link) << "an append never goes through a link";
        EXPECT_EQ(Read(path), c.written && !c.link ? "beforeappended\r\n" : "before");
        errno = 0;
        EXPECT_EQ(WriteFileAtomically(path, "after"), c.written);
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_EQ(Read(path), c.written ? "after" : "before");
        if (c.link) {
            EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link is replaced";
            EXPECT_EQ(Read(target), "before");
        }
        if (!c.written) {
            EXPECT_EQ(FileFailureText("Cannot create file", path),
                      "Cannot create file \"" + path + "\": Permission denied");
            EXPECT_EQ(info.st_mode & 0777, c.mode);
        }
        ::chmod(path.c_str(), 0600);
        ::chmod(target.c_str(), 0600);
    }
    ::unlink(target.c_str());
    ::unlink(path.c_str());
    EXPECT_EQ(EntryCount(FDir), 0u) << "no temporary file is left";
}

// A failed write leaves errno saying why, so the messages can name the file and the reason.
TEST_F(FilesTest, FailedWritesTellTheSystemsReason)
{
    const String missing = FDir + "missing/x.txt";
    EXPECT_FALSE(WriteFileAtomically(missing, "x"));
    EXPECT_EQ(FileCreateError(missing).Message, "Cannot create file \"" + missing + "\": No such file or directory");

    const String full = FDir + "full.txt";
    SimulateDiskFull(10);
    const bool written = WriteFileAtomically(full, String(100, 'x'));
    const String message = FileFailureText("Cannot write output file", full);
    SimulateDiskFull(-1);
    EXPECT_FALSE(written);
    EXPECT_EQ(message, "Cannot write output file \"" + full + "\": No space left on device");
    EXPECT_EQ(EntryCount(FDir), 0u);

    errno = ENOENT;
    EXPECT_EQ(FileOpenError(missing).Message, "Cannot open file \"" + missing + "\": No such file or directory");

    // Lists read and written as files say the same.
    TStringList lines;
    const auto messageOf = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const Exception& e) {
            return e.Message;
        }
        return String("no exception");
    };
    EXPECT_EQ(messageOf([&] { lines.LoadFromFile(missing); }),
              "Cannot open file \"" + missing + "\": No such file or directory");
    EXPECT_EQ(messageOf([&] { lines.LoadFromFile(FDir); }), "Cannot open file \"" + FDir + "\": Is a directory");
    EXPECT_EQ(messageOf([&] { lines.SaveToFile(missing); }),
              "Cannot create file \"" + missing + "\": No such file or directory");
}

TEST_F(FilesTest, ReadFileBytesKeepsEveryByte)
{
    const String data("a\0b\r\n\xFF", 6);
    ASSERT_TRUE(WriteFileAtomically(FDir + "bin", data));
    EXPECT_EQ(Read(FDir + "bin"), data);
    String contents = "kept";
    EXPECT_FALSE(ReadFileBytes(FDir + "none", contents));
    EXPECT_FALSE(ReadFileBytes(FDir, contents));
    EXPECT_EQ(contents, "kept");
}

// The temporary files of saves that a crash or a kill cut short: the next save into the folder removes those
// whose process has ended, whatever file they were saving, and leaves the rest.
TEST_F(FilesTest, WriteFileAtomicallyRemovesTheTemporariesOfEndedProcesses)
{
    const String path = FDir + "drawing.cad";
    const pid_t ended = [] {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }();
    const String dead = std::to_string(ended);
    const String stale[] = {FDir + ".drawing.cad.tmp-" + dead + "-0", FDir + ".other.cad.tmp-" + dead + "-12",
                            FDir + ".converted.tmp-1.txt.tmp-" + dead + "-3"};
    const String running = FDir + ".drawing.cad.tmp-" + std::to_string(::getppid()) + "-3";
    const String others[] = {FDir + ".drawing.cad.tmp-x-0", FDir + "drawing.cad.tmp-" + dead + "-0",
                             FDir + ".tmp-" + dead + "-0", FDir + ".drawing.cad.tmp-" + dead + "-0.bak",
                             FDir + ".drawing.cad.tmp-" + dead + "-", FDir + ".drawing.cad.tmp-+" + dead + "-0"};
    for (const String& file : stale)
        ASSERT_TRUE(AppendTextLine(file, "part of a drawing"));
    ASSERT_TRUE(AppendTextLine(running, "part of a drawing"));
    for (const String& file : others)
        ASSERT_TRUE(AppendTextLine(file, "not ours"));
    ASSERT_TRUE(WriteFileAtomically(path, "new"));
    for (const String& file : stale)
        EXPECT_FALSE(FileExists(file)) << file;
    EXPECT_TRUE(FileExists(running)) << "its process may still be saving";
    for (const String& file : others)
        EXPECT_TRUE(FileExists(file)) << file;
    EXPECT_EQ(Read(path), "new");
}

// Processes killed at random moments of saving a large file: each leaves the old or the new file and at most
// one temporary file, never wider open than the file itself, which the next save removes.
TEST_F(FilesTest, KilledSavesLeaveTheOldOrTheNewFileAndOneTemporaryAtMost)
{
    const String path = FDir + "profiles.txt";
    ASSERT_TRUE(WriteFileAtomically(path, String(1 << 20, 'a')));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const mode_t previousMask = ::umask(0);
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t child = ::fork();
        if (child == 0) {
            const String contents(4 << 20, static_cast<char>('b' + kill % 2));
            for (;;)
                WriteFileAtomically(path, contents);
        }
        ::usleep(static_cast<useconds_t>(2000 + 997 * kill % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const String contents = Read(path);
        EXPECT_TRUE(contents == String(1 << 20, 'a') || contents == String(4 << 20, 'b') ||
                    contents == String(4 << 20, 'c'))
            << contents.size();
        size_t temporaries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(FDir)) {
            if (entry.path().filename().string().rfind(".profiles.txt.tmp-", 0) != 0)
                continue;
            ++temporaries;
            struct stat info {};
            ASSERT_EQ(::stat(entry.path().c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0077, 0u) << "a temporary file open to others";
        }
        EXPECT_LE(temporaries, 1u);
    }
    ::umask(previousMask);
    ASSERT_TRUE(WriteFileAtomically(path, "last"));
    EXPECT_EQ(EntryCount(FDir), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Appends under a full disk are taken apart in the table of tests/monitor/test_whole_entries.cpp; here the
// cut-back itself: a short write leaves the file as it was, and the next line follows the old ones directly.
TEST_F(FilesTest, AppendTextLineWritesWholeLinesOrNothing)
{
    const String log = FDir + "a.log";
    ASSERT_TRUE(AppendTextLine(log, "kept"));
    for (const long long space : {0, 1, 5}) {
        SimulateDiskFull(space);
        EXPECT_FALSE(AppendTextLine(log, "too long for the disk")) << space;
        SimulateDiskFull(-1);
        EXPECT_EQ(Read(log), "kept\r\n") << space;
    }
    ASSERT_TRUE(AppendTextLine(log, "next"));
    EXPECT_EQ(Read(log), "kept\r\nnext\r\n");
}

}  // namespace
