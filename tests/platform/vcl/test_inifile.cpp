// TIniFile with the Windows profile semantics, and where the programs' INI files live.
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/vcl/SysError.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/IniPath.h"
#include "tests/platform/vcl/VclTesting.h"

namespace {

class IniFileTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        FPath = FDir + "Velmora.INI";
    }
    void TearDown() override
    {
        TempFolderTest::TearDown();
        FormatSettings = TFormatSettings();
    }
    void Given(const String& contents) const { ASSERT_TRUE(WriteFileAtomically(FPath, contents)); }
    String Contents() const
    {
        String contents;
        EXPECT_TRUE(ReadFileBytes(FPath, contents));
        return contents;
    }
    String FPath;
};

TEST_F(IniFileTest, MissingFileOrKeyGivesTheDefault)
{
    const TIniFile ini(FDir + "none/Missing.INI");
    EXPECT_EQ(ini.ReadString("FILE", "Last File Saved", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("FILE", "Count", 7), 7);
    EXPECT_TRUE(ini.ReadBool("FILE", "Flag", true));
    EXPECT_EQ(ini.ReadFloat("FILE", "X", 2.5), 2.5);
    EXPECT_FALSE(ini.SectionExists("FILE"));
    EXPECT_FALSE(ini.ValueExists("FILE", "X"));
    TStringList list;
    list.Add("old");
    ini.ReadSection("FILE", &list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(FileExists(FDir + "none/Missing.INI")) << "reading creates nothing";

    Given("[FILE]\r\nOther=1\r\n");
    EXPECT_EQ(TIniFile(FPath).ReadString("FILE", "Last File Saved", "def"), "def");
    EXPECT_EQ(TIniFile(FPath).ReadString("OTHER", "Other", "def"), "def");
}

TEST_F(IniFileTest, WritesReachTheFileAtOnceWithCrLf)
{
    TIniFile ini(FPath);
    ini.WriteString("FILE", "Last File Saved", "c:\\XQM\\a.xqm");
    EXPECT_EQ(Contents(), "[FILE]\r\nLast File Saved=c:\\XQM\\a.xqm\r\n");
    ini.WriteInteger("FORM", "Left", -20);
    ini.WriteBool("FORM", "Visible", true);
    ini.WriteFloat("FORM", "Scale", 0.1);
    EXPECT_EQ(Contents(), "[FILE]\r\nLast File Saved=c:\\XQM\\a.xqm\r\n[FORM]\r\nLeft=-20\r\nVisible=1\r\nScale=0.1\r\n");
    EXPECT_EQ(ini.FileName(), FPath);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FDir), {}), 1) << "no temporary file is left";
}

TEST_F(IniFileTest, PaddedKeyReplacesTheBareOne)
{
    Given("[TERMINAL]\r\nPort No=COM1\r\nBaud=9600\r\n");
    TIniFile ini(FPath);
    ini.WriteString("TERMINAL", "Port No        ", "COM3");
    EXPECT_EQ(Contents(), "[TERMINAL]\r\nPort No        =COM3\r\nBaud=9600\r\n");
    EXPECT_EQ(ini.ReadString("TERMINAL", "Port No", ""), "COM3");
    EXPECT_EQ(ini.ReadString("TERMINAL", "Port No        ", ""), "COM3");
    EXPECT_TRUE(ini.ValueExists("TERMINAL", "Port No        "));
    ini.WriteString("terminal", "PORT NO", "COM4");
    EXPECT_EQ(Contents(), "[TERMINAL]\r\nPORT NO=COM4\r\nBaud=9600\r\n") << "no duplicate appears";
}

TEST_F(IniFileTest, MatchingIgnoresCaseAndBlanks)
{
    Given("; settings\n[ Terminal ]\n  port no  =  COM2  \n");
    const TIniFile ini(FPath);
    EXPECT_EQ(ini.ReadString("TERMINAL", "Port No", ""), "COM2");
    EXPECT_EQ(ini.ReadString(" terminal ", "PORT NO", ""), "COM2");
    TStringList sections;
    ini.ReadSections(&sections);
    EXPECT_EQ(sections.Text(), "Terminal\r\n");
}

TEST_F(IniFileTest, ValuesAreTrimmedAndLoseEnclosingQuotes)
{
    Given("[V]\r\n"
          "a=  plain  \r\n"
          "b=\"  spaced  \"\r\n"
          "c='single'\r\n"
          "d=\"unbalanced\r\n"
          "e=\r\n"
          "f=x=y\r\n"
          "g=\"\"\r\n"
          ";h=comment\r\n"
          "i=first\r\n"
          "i=second\r\n");
    const TIniFile ini(FPath);
    const struct {
        const char* Key;
        const char* Expected;
    } cases[] = {{"a", "plain"}, {"b", "  spaced  "}, {"c", "single"}, {"d", "\"unbalanced"}, {"e", ""},
                 {"f", "x=y"},   {"g", ""},           {";h", "def"},   {"h", "def"},          {"i", "first"}};
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString("V", c.Key, "def"), c.Expected) << c.Key;
}

TEST_F(IniFileTest, NewKeysGoToTheEndOfTheirSectionAndOtherLinesSurvive)
{
    Given("; top comment\n[A]\nx=1\n; note\n\n[B]\ny=2\n");
    TIniFile ini(FPath);
    ini.WriteString("A", "z", "3");
    ini.WriteString("C", "w", "4");
    EXPECT_EQ(Contents(), "; top comment\r\n[A]\r\nx=1\r\n; note\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n");
}

TEST_F(IniFileTest, NumbersAndFlags)
{
    Given("[N]\r\nhex=$1F\r\nchex=0x10\r\nbad=12abc\r\nneg= -5 \r\n"
          "t=1\r\nf=0\r\ntwo=2\r\nword=true\r\n"
          "x=1.5\r\ny=abc\r\nz=1,5\r\n");
    const TIniFile ini(FPath);
    EXPECT_EQ(ini.ReadInteger("N", "hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("N", "chex", 0), 16);
    EXPECT_EQ(ini.ReadInteger("N", "bad", -1), -1);
    EXPECT_EQ(ini.ReadInteger("N", "neg", 0), -5);
    EXPECT_TRUE(ini.ReadBool("N", "t", false));
    EXPECT_FALSE(ini.ReadBool("N", "f", true));
    EXPECT_TRUE(ini.ReadBool("N", "two", false));
    EXPECT_FALSE(ini.ReadBool("N", "word", false)) << "not an integer: the default";
    EXPECT_EQ(ini.ReadFloat("N", "x", 0), 1.5);
    EXPECT_EQ(ini.ReadFloat("N", "y", -1), -1);
    EXPECT_EQ(ini.ReadFloat("N", "z", -1), -1);
    FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(ini.ReadFloat("N", "z", -1), 1.5);
}

// Colours are kept as integers: system colours are negative, as the class library writes them, and come back as
// the same system colour.
TEST_F(IniFileTest, ColoursRoundTripAsIntegers)
{
    TIniFile ini(FPath);
    for (const TColor color : {clBtnFace, clWindowText, clHighlight, clRed, RGB(12, 200, 77), clNone, clDefault}) {
        ini.WriteInteger("TERMINAL", "BackColor", color);
        EXPECT_EQ(ini.ReadInteger("TERMINAL", "BackColor", clBlack), color) << color;
    }
    ini.WriteInteger("TERMINAL", "BackColor", clBtnFace);
    EXPECT_EQ(Contents(), "[TERMINAL]\r\nBackColor=-16777201\r\n");

    Given("[TERMINAL]\r\nFontColor=$FF000008\r\n");  // edited by hand in hex
    const TColor font = TIniFile(FPath).ReadInteger("TERMINAL", "FontColor", clRed);
    EXPECT_EQ(font, clWindowText);
    EXPECT_EQ(ColorToRGB(font), clBlack);
}

TEST_F(IniFileTest, SectionsKeysAndDeletion)
{
    Given("[A]\r\nk1=v1\r\nk2 = \"v2\"\r\n[Empty]\r\n[B]\r\nk=v\r\n[a]\r\nlater=1\r\n");
    TIniFile ini(FPath);
    TStringList list;
    ini.ReadSections(&list);
    EXPECT_EQ(list.CommaText(), "A,Empty,B");
    ini.ReadSection("a", &list);
    EXPECT_EQ(list.CommaText(), "k1,k2") << "the first of repeated sections counts";
    ini.ReadSectionValues("A", &list);
    EXPECT_EQ(list.Text(), "k1=v1\r\nk2=v2\r\n");
    EXPECT_TRUE(ini.SectionExists("A"));
    EXPECT_FALSE(ini.SectionExists("Empty")) << "a section exists when it holds a key";
    EXPECT_TRUE(ini.ValueExists("A", "K2"));
    EXPECT_FALSE(ini.ValueExists("A", "k3"));

    ini.DeleteKey("A", "k1");
    ini.DeleteKey("A", "none");
    ini.EraseSection("b");
    ini.EraseSection("none");
    ini.UpdateFile();
    EXPECT_EQ(Contents(), "[A]\r\nk2 = \"v2\"\r\n[Empty]\r\n[a]\r\nlater=1\r\n");
}

TEST_F(IniFileTest, SeesChangesMadeByAnotherWriter)
{
    TIniFile first(FPath);
    TIniFile second(FPath);
    first.WriteString("S", "k", "1");
    EXPECT_EQ(second.ReadString("S", "k", ""), "1");
    second.WriteString("S", "k", "2");
    EXPECT_EQ(first.ReadString("S", "k", ""), "2");
    first.WriteString("S", "j", "3");
    EXPECT_EQ(Contents(), "[S]\r\nk=2\r\nj=3\r\n");
}

TEST_F(IniFileTest, ValueWithLineBreaksCannotStartNewLines)
{
    TIniFile ini(FPath);
    ini.WriteString("A", "k", "x\r\n[B]\r\ny=1");
    EXPECT_FALSE(ini.SectionExists("B"));
    EXPECT_EQ(ini.ReadString("A", "k", ""), "x  [B]  y=1");
}

TEST_F(IniFileTest, FailedWriteRaises)
{
    TIniFile ini(FDir + "none/x.INI");
    try {
        ini.WriteString("A", "k", "v");
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(String(e.what()), "Unable to write to " + FDir + "none/x.INI: " + SysErrorMessage(ENOENT));
    }
    EXPECT_EQ(ini.ReadString("A", "k", "def"), "def");
}

// A settings file its owner made read-only is not replaced, whoever runs the program (the superuser too): the
// write says so with the file's name, and the file keeps its contents and mode.
TEST_F(IniFileTest, ReadOnlyFileIsNotReplaced)
{
    Given("[Lock]\r\nLock Settings=0\r\n");
    ASSERT_EQ(::chmod(FPath.c_str(), 0444), 0);
    TMemIniFile ini(FPath);
    ini.WriteString("Lock", "Lock Settings", "1");
    try {
        ini.UpdateFile();
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(String(e.what()), "Unable to write to " + FPath + ": the file is read-only");
    }
    EXPECT_EQ(Contents(), "[Lock]\r\nLock Settings=0\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(FPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_THROW(TIniFile(FPath).WriteString("Lock", "Lock Settings", "1"), EIniFileException);
    ::chmod(FPath.c_str(), 0644);
}

// A program that keeps unwritable settings for its run: a write that cannot reach the file raises nothing, is
// told with the file and the reason, and every reader of that file sees it for the rest of the run; the file
// keeps its contents and mode. The first write that reaches the file ends the keeping; without the handler
// writes raise again.
TEST_F(IniFileTest, UnwritableSettingsAreKeptForTheRun)
{
    Given("[Lock]\r\nLock Settings=0\r\n");
    ASSERT_EQ(::chmod(FPath.c_str(), 0444), 0);
    std::vector<String> told;
    KeepUnwritableIniForRun([&told](const String& file, const String& reason) { told.push_back(file + ": " + reason); });
    TMemIniFile gathered(FPath);
    gathered.WriteString("Lock", "Lock Settings", "1");
    EXPECT_NO_THROW(gathered.UpdateFile());
    EXPECT_NO_THROW(TIniFile(FPath).WriteInteger("EVENTS", "Event Number", 7));
    EXPECT_EQ(told, (std::vector<String>{FPath + ": the file is read-only", FPath + ": the file is read-only"}));
    EXPECT_TRUE(IniKeptForRun(FPath));
    EXPECT_EQ(TIniFile(FPath).ReadString("Lock", "Lock Settings", ""), "1");
    EXPECT_EQ(TIniFile(FPath).ReadInteger("EVENTS", "Event Number", 0), 7) << "a counter goes on in the run";
    EXPECT_EQ(Contents(), "[Lock]\r\nLock Settings=0\r\n");
    struct stat info {};
    EXPECT_EQ(::stat(FPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);

    ::chmod(FPath.c_str(), 0644);
    TIniFile(FPath).WriteInteger("EVENTS", "Event Number", 8);
    EXPECT_FALSE(IniKeptForRun(FPath));
    EXPECT_EQ(Contents(), "[Lock]\r\nLock Settings=1\r\n[EVENTS]\r\nEvent Number=8\r\n") << "the run's settings saved";

    KeepUnwritableIniForRun(nullptr);
    EXPECT_THROW(TIniFile(FDir + "none/x.INI").WriteString("A", "k", "v"), EIniFileException);
}

TEST_F(IniFileTest, MemIniFileGathersWritesUntilUpdateFile)
{
    Given("; settings\r\n[Datum]\r\nName=WGS84\r\na=6378137\r\n");
    TMemIniFile ini(FPath);
    ini.WriteString("Datum", "Name", "ED50");
    ini.WriteString("Datum", "a", "6378388");
    ini.WriteString("Lock", "Lock Settings", "1");
    ini.DeleteKey("Datum", "none");
    EXPECT_EQ(ini.ReadString("Datum", "Name", ""), "ED50") << "the object reads what it gathered";
    EXPECT_EQ(Contents(), "; settings\r\n[Datum]\r\nName=WGS84\r\na=6378137\r\n") << "nothing written yet";
    // A change by another writer meanwhile is not seen, and the gathered keys stay.
    TIniFile(FPath).WriteString("Datum", "b", "6356752.314245");
    EXPECT_EQ(ini.ReadString("Datum", "b", "none"), "none");
    EXPECT_EQ(ini.ReadString("Datum", "a", ""), "6378388");
    EXPECT_EQ(ini.ReadString("Lock", "Lock Settings", ""), "1");
    struct stat before {};
    ASSERT_EQ(::stat(FPath.c_str(), &before), 0);

    ini.UpdateFile();
    EXPECT_EQ(Contents(), "; settings\r\n[Datum]\r\nName=ED50\r\na=6378388\r\n[Lock]\r\nLock Settings=1\r\n");
    struct stat after {};
    ASSERT_EQ(::stat(FPath.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "the file is replaced, not rewritten in place";
    EXPECT_EQ(TIniFile(FPath).ReadString("Datum", "a", ""), "6378388");

    // A failed update says why and keeps the writes, so that the save can be tried again.
    TMemIniFile elsewhere(FDir + "none/x.INI");
    elsewhere.WriteString("A", "k", "v");
    try {
        elsewhere.UpdateFile();
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(String(e.what()), "Unable to write to " + FDir + "none/x.INI: " + SysErrorMessage(ENOENT));
    }
    ASSERT_TRUE(ForceDirectories(FDir + "none"));
    elsewhere.UpdateFile();
    EXPECT_EQ(TIniFile(FDir + "none/x.INI").ReadString("A", "k", ""), "v");
}

// Saves of a whole datum killed at random moments: the file holds the old settings or the new ones, never
// an axis of one beside the flattening of the other.
TEST_F(IniFileTest, KilledSavesLeaveTheOldOrTheNewSettings)
{
    const auto save = [this](char set) {
        TMemIniFile ini(FPath);
        for (int key = 0; key < 20; ++key)
            ini.WriteString("Datum", "k" + IntToStr(key), String(200, set));
        ini.UpdateFile();
    };
    save('a');
    for (int kill = 0; kill < 30; ++kill) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int round = 0;; ++round)
                save(round % 2 ? 'c' : 'b');
        }
        ::usleep(static_cast<useconds_t>(1000 + 997 * kill % 15000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const TIniFile ini(FPath);
        const String first = ini.ReadString("Datum", "k0", "");
        ASSERT_EQ(first.size(), 200u);
        for (int key = 1; key < 20; ++key)
            ASSERT_EQ(ini.ReadString("Datum", "k" + IntToStr(key), ""), first) << "mixed at kill " << kill;
    }
}

// XQM_INI_DIR, XDG_CONFIG_HOME and HOME set for one test and restored afterwards.
class IniPathTest : public IniFileTest {
protected:
    void SetUp() override
    {
        IniFileTest::SetUp();
        Save("XQM_INI_DIR");
        Save("XDG_CONFIG_HOME");
        Save("HOME");
        unsetenv("XQM_INI_DIR");
        setenv("XDG_CONFIG_HOME", (FDir + "config").c_str(), 1);
        setenv("HOME", (FDir + "home").c_str(), 1);
    }
    void TearDown() override
    {
        for (const auto& [name, value] : FSaved)
            if (value.second)
                setenv(name.c_str(), value.first.c_str(), 1);
            else
                unsetenv(name.c_str());
        IniFileTest::TearDown();
    }
    void Save(const String& name)
    {
        const char* value = std::getenv(name.c_str());
        FSaved[name] = {value ? value : "", value != nullptr};
    }
    std::map<String, std::pair<String, bool>> FSaved;
};

TEST_F(IniPathTest, BesideTheExecutableWithTheExtensionReplaced)
{
    EXPECT_EQ(ProgramIniFileName(FDir + "Velmora"), FDir + "Velmora.INI");
    EXPECT_EQ(ProgramIniFileName(FDir + "Zentova.exe"), FDir + "Zentova.INI");
}

TEST_F(IniPathTest, RedirectedByTheEnvironment)
{
    setenv("XQM_INI_DIR", (FDir + "inis").c_str(), 1);
    EXPECT_EQ(ProgramIniFileName(FDir + "Velmora"), FDir + "inis/Velmora.INI");
    EXPECT_TRUE(DirectoryExists(FDir + "inis"));
}

TEST_F(IniPathTest, UserConfigFolderWhenTheExecutableFolderIsNotWritable)
{
    EXPECT_EQ(ProgramIniFileName(FDir + "gone/bin/Brisko"), FDir + "config/xqm/Brisko.INI");
    EXPECT_TRUE(DirectoryExists(FDir + "config/xqm"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ProgramIniFileName(FDir + "gone/bin/Brisko"), FDir + "home/.config/xqm/Brisko.INI");
    // A relative folder is no place: it would depend on where the program was started.
    setenv("XDG_CONFIG_HOME", "config", 1);
    EXPECT_EQ(ProgramIniFileName(FDir + "gone/bin/Brisko"), FDir + "home/.config/xqm/Brisko.INI");
}

// Without HOME (a service, `env -i`) the settings go to the account's home folder, never to a folder relative to
// wherever the program was started.
TEST_F(IniPathTest, WithoutHomeTheAccountsHomeFolder)
{
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    unsetenv("XDG_CONFIG_HOME");
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
        SCOPED_TRACE(home ? home : "(unset)");
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(ProgramIniFileName(FDir + "gone/bin/Brisko"),
                  IncludeTrailingPathDelimiter(user->pw_dir) + ".config/xqm/Brisko.INI");
    }
}

}  // namespace
