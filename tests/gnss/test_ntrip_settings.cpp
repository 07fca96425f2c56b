// The NTRIP settings window: first start, section "NTRIP" round trip, profiles.txt, the log, the position
// edits, the RTCM output port on a pseudo-terminal, and the automatic connection against a scripted caster.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "gnss/uNTRIPSettings.h"
#include "platform/vcl/FileWrite.h"
#include "platform/vcl/IniFiles.h"
#include "platform/vcl/SysError.h"
#include "platform/vcl/SysUtils.h"
#include "tests/gnss/ScriptedCaster.h"
#include "tests/support/PtyPair.h"
#include "tests/support/RefusingSerialPort.h"

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Returns only the permission bits, so 0600 means read and write for the owner alone; stat follows
// a symbolic link, and a path that cannot be stat'ed gives 0, which no expected mode matches.
unsigned ModeOf(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Each test gets a fresh temporary folder, named by both environment variables, and at most one
// form at a time in Form; the helpers read the stored NTRIP section and the log as text.
class NTRIPSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place, so the array must be writable, and each test gets
        // a folder of its own.
        char pattern[] = "/tmp/xqm-ntrip-XXXXXX";
        Folder = ::mkdtemp(pattern);
        ::setenv("XQM_INI_DIR", Folder.c_str(), 1);
        ::setenv("XQM_ROOT", Folder.c_str(), 1);
    }

    void TearDown() override
    {
        // The form is deleted first, while the folder holding its files still exists; Form is null
        // when a test never started one or deleted it itself.
        delete Form;
        ::unsetenv("XQM_INI_DIR");
        ::unsetenv("XQM_ROOT");
        // remove_all also takes any link, profile or directory a test put in place of a file.
        std::filesystem::remove_all(Folder);
    }

    // The window as the program creates it at start-up (a new start after Restart).
    TfrmNTRIPSettings* Start()
    {
        // Created with no owner and DoCreate called by hand, so the fixture alone owns the form
        // and must delete it.
        Form = new TfrmNTRIPSettings(nullptr);
        Form->DoCreate();
        return Form;
    }

    void Restart()
    {
        // Deleting and starting again makes the new form read only what the old one left in the
        // folder.
        delete Form;
        // Nulled before Start, so Form never names a deleted form if Start fails.
        Form = nullptr;
        Start();
    }

    std::string Ini(const std::string& key) const
    {
        // A fresh TIniFile on the form's own path reads what is on disk, not the form's state;
        // "<missing>" tells an absent key from an empty value.
        return TIniFile(Form->IniPath).ReadString("NTRIP", key, "<missing>");
    }

    // The log lines without their "hh:nn:ss " stamps.
    std::vector<std::string> LogTexts() const
    {
        std::vector<std::string> texts;
        // Each stamp "hh:nn:ss " is nine characters, eight for the time and one space, so
        // substr(9) leaves only the message.
        for (int i = 0; i < Form->memoLog->Lines->Count(); ++i)
            texts.push_back(Form->memoLog->Lines->Strings(i).substr(9));
        return texts;
    }

    // Needs at least one log line; a started form always has its initialization line.
    std::string LastLog() const { return LogTexts().back(); }

    bool LogHas(const std::string& text) const
    {
        const std::vector<std::string> texts = LogTexts();
        // Matches a whole message, not a part of one.
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The temporary folder, also the value of both environment variables.
    std::string Folder;
    // The form under test; null between tests and after a test deletes it.
    TfrmNTRIPSettings* Form = nullptr;
};

TEST_F(NTRIPSettingsTest, FirstStartWithoutSettings)
{
    // With an empty folder every field takes its default.
    Start();
    EXPECT_EQ(Form->edtServer->Text, TfrmNTRIPSettings::DefaultServer);
    EXPECT_EQ(Form->edtPort->Text, "2101");
    EXPECT_TRUE(Form->rbFromGPS->Checked);
    EXPECT_EQ(Form->edtLatitude->Text, "0.0");
    EXPECT_TRUE(Form->edtLatitude->ReadOnly);
    EXPECT_FALSE(Form->edtLongitude->Enabled);
    EXPECT_EQ(Form->boxOutputPort->ItemIndex, 0);
    EXPECT_EQ(Form->boxOutputPort->Text, "This port (GPS)");
    EXPECT_EQ(Form->boxOutputBaud->Text, "115200");
    // Items->Text() ends each item with CRLF, so only the placeholder item is listed.
    EXPECT_EQ(Form->boxProfile->Items->Text(), "<New Profile>\r\n");
    EXPECT_FALSE(Form->PendingAutoConnect);
    // The initialization message is the only log line.
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"Quarex NTRIP Client initialized"});
    EXPECT_EQ(Form->edtPassword->PasswordChar, '*');
}

TEST_F(NTRIPSettingsTest, SettingsRoundTripAndOwnerOnlyFile)
{
    Start();
    Form->edtServer->Text = "caster.example";
    Form->edtPort->Text = "2102";
    Form->edtUsername->Text = "alice";
    Form->edtPassword->Text = "s3cret";
    Form->boxMountpoint->Items->Add("MP1");
    Form->boxMountpoint->ItemIndex = 0;
    Form->rbManual->Checked = true;
    Form->edtLatitude->Text = "52.5";
    Form->edtLongitude->Text = "-13.25";
    Form->boxOutputBaud->ItemIndex = 2;
    Form->SaveSettings();
    // OutputBaud is stored as the list index 2, not as a rate, and the check boxes as 1 or 0.
    const std::pair<const char*, const char*> stored[] = {
        {"Server", "caster.example"}, {"Port", "2102"}, {"Username", "alice"}, {"Password", "s3cret"},
        {"MountPoint", "MP1"}, {"UseManualPosition", "1"}, {"Latitude", "52.5"}, {"Longitude", "-13.25"},
        {"OutputPort", "This port (GPS)"}, {"OutputBaud", "2"}, {"OutputEnabled", "0"}, {"AutoConnect", "0"}};
    for (const auto& [key, value] : stored)
        EXPECT_EQ(Ini(key), value) << key;
    // The file holds the password, so the owner alone may read it.
    EXPECT_EQ(ModeOf(Form->IniPath), 0600u);

    // After a new start the edits come only from the stored section.
    Restart();
    EXPECT_EQ(Form->edtServer->Text, "caster.example");
    EXPECT_EQ(Form->edtPort->Text, "2102");
    EXPECT_EQ(Form->edtUsername->Text, "alice");
    EXPECT_EQ(Form->edtPassword->Text, "s3cret");
    // The mount point list is rebuilt from the stored MountPoint alone, as a single item.
    EXPECT_EQ(Form->boxMountpoint->Items->Text(), "MP1\r\n");
    EXPECT_EQ(Form->boxMountpoint->Text, "MP1");
    EXPECT_TRUE(Form->rbManual->Checked);
    EXPECT_FALSE(Form->edtLatitude->ReadOnly);
    EXPECT_EQ(Form->edtLongitude->Text, "-13.25");
    EXPECT_EQ(Form->boxOutputBaud->ItemIndex, 2);
    // The manual choice reaches the client as well as the radio button.
    EXPECT_TRUE(Form->Client->UseManualPosition);
    EXPECT_FALSE(Form->PendingAutoConnect);
}

TEST_F(NTRIPSettingsTest, ExistingReadableIniBecomesOwnerOnlyWhenThePasswordIsWritten)
{
    Start();
    ::chmod(Form->IniPath.c_str(), 0644);
    Form->edtPassword->Text = "s3cret";
    Form->SaveSettings();
    EXPECT_EQ(ModeOf(Form->IniPath), 0600u);
}

TEST_F(NTRIPSettingsTest, ProfilesAreReplacedBySameNameAndLoadedBySelection)
{
    Start();
    Form->edtServer->Text = "caster.example";
    Form->edtPort->Text = "2101";
    Form->edtUsername->Text = "alice";
    Form->edtPassword->Text = "first";
    // The profile's name is user@server:port here.
    Form->SaveProfile();
    EXPECT_EQ(LastLog(), "Profile saved: alice@caster.example:2101");
    Form->edtPassword->Text = "second";
    Form->edtLatitude->Text = "1.5";
    // Same name again: the line is replaced with the new password and latitude, not added.
    Form->SaveProfile();
    Form->edtUsername->Text = "";
    // With no user the name is server:port, caster.example:2101, so this save adds a second line.
    Form->SaveProfile();
    // Each line is name, server, port, user, password, latitude and longitude, separated by TABs
    // and ending in CRLF; the longitude keeps the start value 0.0.
    EXPECT_EQ(ReadText(Form->ProfilesPath), "alice@caster.example:2101\tcaster.example\t2101\talice\tsecond\t1.5\t0.0\r\n"
                                            "caster.example:2101\tcaster.example\t2101\t\tsecond\t1.5\t0.0\r\n");
    EXPECT_EQ(ModeOf(Form->ProfilesPath), 0600u);
    EXPECT_EQ(Form->boxProfile->Items->Text(), "<New Profile>\r\nalice@caster.example:2101\r\ncaster.example:2101\r\n");
    // The profile just saved is selected: item 2, after the placeholder and the first profile.
    EXPECT_EQ(Form->boxProfile->ItemIndex, 2);

    Form->boxProfile->ItemIndex = 0;
    Form->boxProfileChange(nullptr); // "<New Profile>" changes nothing
    EXPECT_EQ(Form->edtServer->Text, "caster.example");
}

// A symbolic link named "profiles.txt", or in place of the settings file, is replaced by a file of the user's
// alone; what it points at (a file outside the settings folder, or nothing) is neither changed nor made.
TEST_F(NTRIPSettingsTest, LinkedProfileAndSettingsFilesAreReplacedNotFollowed)
{
    Start();
    // The outside folder sits next to the test folder, so TearDown's remove_all never reaches it;
    // it is removed at the end.
    const std::filesystem::path outside = Folder + "-outside";
    std::filesystem::create_directories(outside);
    const std::filesystem::path target = outside / "target.txt";
    const std::filesystem::path dangling = outside / "dangling.txt";
    // Both kinds of link are tried with the same form; the dangling target is removed each pass so
    // that its absence afterwards shows nothing created it.
    for (const bool linkTarget : {true, false}) {
        SCOPED_TRACE(linkTarget ? "a link to a file" : "a dangling link");
        std::filesystem::remove(dangling);
        // The target gets known content and mode 0644 anew each pass, so a write through the link
        // or a chmod would show.
        std::ofstream(target, std::ios::binary) << "kept\n";
        ::chmod(target.c_str(), 0644);
        for (const String& path : {Form->ProfilesPath, Form->IniPath}) {
            // Whatever the last pass left at each path is removed before the link takes its place.
            std::filesystem::remove(std::string(path));
            std::filesystem::create_symlink(linkTarget ? target : dangling, std::string(path));
        }
        Form->edtServer->Text = "caster.example";
        Form->edtPort->Text = "2101";
        Form->edtPassword->Text = "s3cret";
        Form->SaveProfile();
        Form->SaveSettings();
        // A successful SaveSettings adds no log line, so the profile's message is still the last.
        EXPECT_EQ(LastLog(), "Profile saved: caster.example:2101");
        for (const String& path : {Form->ProfilesPath, Form->IniPath}) {
            EXPECT_FALSE(std::filesystem::is_symlink(std::string(path))) << path;
            EXPECT_EQ(ModeOf(path), 0600u) << path;
        }
        // Two TABs with nothing between them are the empty user field.
        EXPECT_NE(ReadText(Form->ProfilesPath).find("caster.example\t2101\t\ts3cret"), std::string::npos);
        EXPECT_EQ(ReadText(target.string()), "kept\n");
        EXPECT_EQ(ModeOf(target.string()), 0644u);
        EXPECT_FALSE(std::filesystem::exists(dangling));
    }
    std::filesystem::remove_all(outside);
}

// A profile that cannot be saved is said with the file and the system's reason.
TEST_F(NTRIPSettingsTest, FailedProfileSaveSaysTheFileAndWhy)
{
    Start();
    // A directory where profiles.txt belongs makes creating the file fail, and the system's reason
    // for that is "Is a directory".
    std::filesystem::create_directory(Form->ProfilesPath);
    Form->edtServer->Text = "caster.example";
    Form->edtPort->Text = "2101";
    Form->SaveProfile();
    EXPECT_EQ(LastLog(), "Error saving profile: Cannot create file \"" + Form->ProfilesPath + "\": Is a directory");
}

// A save that fails leaves profiles.txt as it was, every other profile listed and the typed profile in the
// edits; the same save works once the fault is gone, and a second save still replaces its line.
TEST_F(NTRIPSettingsTest, FailedProfileSaveKeepsEveryProfile)
{
    // Fault names the case in the trace; Reason is text the log must contain, or null when no
    // fixed text is checked.
    struct Case {
        const char* Fault;
        std::function<bool(const std::string& folder)> Make; // false: the fault cannot be made here
        std::function<void(const std::string& folder)> Undo;
        const char* Reason;
    };
    const Case cases[] = {
        {"full disk", [](const std::string&) { return SimulateDiskFull(0), true; },
         [](const std::string&) { SimulateDiskFull(-1); }, "No space left on device"},
        // Permissions do not stop the superuser: a file system mounted read-only does.
        {"read-only folder",
         [](const std::string& folder) {
             // An ordinary user is stopped by taking away write permission on the folder.
             if (::geteuid() != 0)
                 return ::chmod(folder.c_str(), 0555) == 0;
             // The superuser bind-mounts the folder on itself, so it has a mount of its own, then
             // remounts just that mount read-only.
             return ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                    ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
         },
         [](const std::string& folder) {
             // Undo restores owner-only permissions, or removes the bind mount so the folder is
             // writable again.
             if (::geteuid() != 0)
                 ::chmod(folder.c_str(), 0700);
             else
                 ::umount(folder.c_str());
         },
         nullptr},
    };
    // A comment line and a profile without a user are part of the file; it is compared byte for
    // byte after each failed save.
    const std::string before = "# casters\r\n"
                               "alice@one:2101\tone\t2101\talice\tpa\t1.0\t2.0\r\n"
                               "two:2102\ttwo\t2102\t\t\t3.0\t4.0\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        // Each case uses its own form, deleted at the end of the pass.
        Start();
        std::ofstream(Form->ProfilesPath, std::ios::binary) << before;
        ::chmod(Form->ProfilesPath.c_str(), 0600);
        // The file was written after Start, so the list must be read again.
        Form->LoadProfiles();
        Form->edtServer->Text = "three";
        Form->edtPort->Text = "2103";
        Form->edtUsername->Text = "carol";
        Form->edtPassword->Text = "pc";
        const std::string folder = ExtractFileDir(Form->ProfilesPath);
        // A case whose fault cannot be made fails rather than passing unchecked.
        if (!c.Make(folder)) {
            ADD_FAILURE() << "the fault could not be made";
            continue;
        }
        // Two saves under the fault: the second must leave the file untouched too.
        Form->SaveProfile();
        Form->SaveProfile();
        // The fault is undone before the file is read, so ReadText is not stopped by it.
        c.Undo(folder);
        EXPECT_EQ(ReadText(Form->ProfilesPath), before);
        const std::string said = LastLog();
        EXPECT_EQ(said.rfind("Error saving profile: ", 0), 0u) << said;
        EXPECT_NE(said.find(Form->ProfilesPath), std::string::npos) << said;
        // Only the full-disk case has a fixed reason; the read-only case gives one reason for a
        // chmod'ed folder and another for a read-only mount.
        if (c.Reason) {
            EXPECT_NE(said.find(c.Reason), std::string::npos) << said;
        }
        // The failed save drops no loaded profile from the box and keeps the typed edits.
        EXPECT_EQ(Form->boxProfile->Items->Text(), "<New Profile>\r\nalice@one:2101\r\ntwo:2102\r\n");
        EXPECT_EQ(Form->edtServer->Text, "three");
        EXPECT_EQ(Form->edtPassword->Text, "pc");

        // Closed after the failure and made again at the next start: the file as it was.
        Form->Close();
        // Restart deletes the closed form and reads profiles.txt again.
        Restart();
        EXPECT_EQ(Form->boxProfile->Items->Text(), "<New Profile>\r\nalice@one:2101\r\ntwo:2102\r\n");
        Form->edtServer->Text = "three";
        Form->edtPort->Text = "2103";
        Form->edtUsername->Text = "carol";
        Form->edtPassword->Text = "pc";
        Form->SaveProfile();
        // The second save replaces the first's line, so one carol line is added after the two kept
        // lines.
        Form->SaveProfile();
        EXPECT_EQ(LastLog(), "Profile saved: carol@three:2103");
        EXPECT_EQ(ReadText(Form->ProfilesPath), before + "carol@three:2103\tthree\t2103\tcarol\tpc\t0.0\t0.0\r\n");
        // Deleted and nulled here because Start does not delete a form it replaces, and TearDown
        // must not delete it again.
        delete Form;
        Form = nullptr;
    }
}

// A TAB or a line break in a field would split it, or the profile's line, in profiles.txt: such a profile
// is refused and the file left as it was. Other characters are kept as typed.
TEST_F(NTRIPSettingsTest, ProfileFieldsThatTheFileCannotKeep)
{
    Start();
    // Written after Start, so the box lists only the placeholder until a save succeeds.
    const std::string before = "one:2101\tone\t2101\t\t\t1.0\t2.0\r\n";
    std::ofstream(Form->ProfilesPath, std::ios::binary) << before;
    struct Case {
        TEdit* Edit;
        const char* Text;
        const char* Field; // null: the profile is kept
    };
    const Case cases[] = {
        {Form->edtPassword, "pass\tword", "Password"},
        {Form->edtPassword, "copied from a file\r\n", "Password"},
        {Form->edtUsername, "bob\n", "Username"},
        {Form->edtServer, "caster\r", "Server Address"},
        {Form->edtLatitude, "41.0\t", "Latitude (deg)"},
        {Form->edtPassword, "p@ss w0rd #;=\"\xC3\xA7\xC4\x9F", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        // Each pass starts from the same valid profile and changes one field, so only that field
        // can cause a refusal.
        Form->edtServer->Text = "caster";
        Form->edtPort->Text = "2101";
        Form->edtUsername->Text = "bob";
        Form->edtPassword->Text = "pw";
        Form->edtLatitude->Text = "41.0";
        c.Edit->Text = c.Text;
        Form->SaveProfile();
        if (c.Field) {
            // The message names the field by its label and gives the path of the profiles file.
            EXPECT_EQ(LastLog(), "Error saving profile: " + std::string(c.Field) +
                                     " holds a TAB or a line break, which " + Form->ProfilesPath + " cannot keep");
            // A refused profile writes nothing.
            EXPECT_EQ(ReadText(Form->ProfilesPath), before);
            continue;
        }
        EXPECT_EQ(LastLog(), "Profile saved: bob@caster:2101");
        // The password is cleared so that loading must bring it back from the file.
        Form->edtPassword->Text = "";
        // After the save the box lists the placeholder, one:2101 and the new bob@caster:2101 as
        // item 2.
        Form->boxProfile->ItemIndex = 2;
        Form->boxProfileChange(nullptr);
        // The UTF-8 bytes, space, quote, hash, semicolon and equals sign come back unchanged.
        EXPECT_EQ(Form->edtPassword->Text, c.Text);
    }
}

TEST_F(NTRIPSettingsTest, ProfilesAreLoadedByTheirName)
{
    Start();
    // Comment and blank lines are no profiles, so a profile's line is not the one at its place in the box.
    std::ofstream(Form->ProfilesPath) << "# casters of the survey\r\n"
                                         "other:2101\tother\t2105\tbob\tpw\t10.0\t20.0\r\n"
                                         "\r\n"
                                         "bob@shared:2101\tshared\t2101\tbob\tpb\r\n"
                                         "shared:2101\tshared\t2101\t\t\t1.5\t2.5\r\n"
                                         "Harbour base\tharbour\t2110\teve\tpe\t3.0\t4.0\r\n"
                                         "twice:2101\tfirst\t1\ta\tp\r\n"
                                         "twice:2101\tsecond\t2\tb\tq\r\n";
    // Every line except comments and blank lines becomes an item, a name listed twice included.
    Form->LoadProfiles();
    EXPECT_EQ(Form->boxProfile->Items->Text(), "<New Profile>\r\nother:2101\r\nbob@shared:2101\r\nshared:2101\r\n"
                                               "Harbour base\r\ntwice:2101\r\ntwice:2101\r\n");
    struct Case {
        int Item;
        const char *Server, *Port, *User, *Password, *Latitude;
    };
    // Order matters: a line without position fields keeps what the previous load put in the
    // latitude edit, 10.0 after item 1 and 3.0 after item 4.
    const Case cases[] = {
        {1, "other", "2105", "bob", "pw", "10.0"},
        {2, "shared", "2101", "bob", "pb", "10.0"}, // no position fields: the edits keep theirs
        {3, "shared", "2101", "", "", "1.5"},       // the same server without a user
        {4, "harbour", "2110", "eve", "pe", "3.0"}, // a name that is no server:port
        {5, "first", "1", "a", "p", "3.0"},         // a name listed twice: each item its own line
        {6, "second", "2", "b", "q", "3.0"},
    };
    for (const Case& c : cases) {
        Form->boxProfile->ItemIndex = c.Item;
        Form->boxProfileChange(nullptr);
        EXPECT_EQ(Form->edtServer->Text, c.Server) << c.Item;
        EXPECT_EQ(Form->edtPort->Text, c.Port) << c.Item;
        EXPECT_EQ(Form->edtUsername->Text, c.User) << c.Item;
        EXPECT_EQ(Form->edtPassword->Text, c.Password) << c.Item;
        EXPECT_EQ(Form->edtLatitude->Text, c.Latitude) << c.Item;
    }

    // Renamed in the file after the box was filled: the old name loads nothing, not a neighbour's caster.
    std::ofstream(Form->ProfilesPath) << "Harbour\tharbour\t2110\teve\tpe\t3.0\t4.0\r\n"
                                         "other:2101\tother\t2105\tbob\tpw\t10.0\t20.0\r\n";
    // Item 4 names Harbour base, which the new file no longer holds, so the edits keep item 6's
    // server.
    Form->boxProfile->ItemIndex = 4;
    Form->boxProfileChange(nullptr);
    EXPECT_EQ(Form->edtServer->Text, "second");
    // The file's first profile is now Harbour, yet item 1 still loads other:2101, found by its
    // name.
    Form->boxProfile->ItemIndex = 1;
    Form->boxProfileChange(nullptr);
    EXPECT_EQ(Form->edtServer->Text, "other");
}

// The log keeps its newest hundred lines and shows the newest, even after the user scrolled up.
TEST_F(NTRIPSettingsTest, LogKeepsTheNewestHundredLines)
{
    Start();
    Form->Show();
    for (int i = 1; i <= 101; ++i) {
        if (i == 60)
            Form->memoLog->SelStart = 0;
        Form->AddLog("line " + std::to_string(i));
    }
    EXPECT_EQ(Form->memoLog->Lines->Count(), 100);
    EXPECT_EQ(LogTexts().front(), "line 2");
    EXPECT_EQ(LastLog(), "line 101");
    // The stamp begins with hh and a colon, so its third character is ':'.
    EXPECT_EQ(Form->memoLog->Lines->Strings(0)[2], ':');
    // The caret after the newest line's text, before its line end.
    EXPECT_EQ(Form->memoLog->SelStart, static_cast<int>(Form->memoLog->Text.Get().size()) - 2) << "at the newest line";
}

// Every status's title is shown whole, "... - Error" and "... - Receiving Data" included.
TEST_F(NTRIPSettingsTest, EveryStatusTitleFits)
{
    Start();
    // Steps through every integer from nsDisconnected to nsError, checking each caption.
    for (int status = nsDisconnected; status <= nsError; ++status) {
        Form->ClientStatusChanged(nullptr, status, "");
        // The caption is printed on failure to show which title does not fit.
        EXPECT_LE(TitleBarWidth(*Form), Form->ClientWidth) << std::string(Form->Caption);
    }
}

TEST_F(NTRIPSettingsTest, VesselPositionOnlyFromGPS)
{
    Start();
    // In the default From GPS mode the edits show eight decimals and the altitude reaches the
    // client.
    Form->UpdateVesselPosition(48.1173, -11.5, 545.4);
    EXPECT_EQ(Form->edtLatitude->Text, "48.11730000");
    EXPECT_EQ(Form->edtLongitude->Text, "-11.50000000");
    EXPECT_EQ(Form->Client->Altitude.load(), 545.4);
    // In manual mode a GNSS fix changes neither the edits nor the client's latitude, which keeps
    // the last GPS value.
    Form->rbManual->Checked = true;
    Form->UpdateVesselPosition(1, 2, 3);
    EXPECT_EQ(Form->edtLatitude->Text, "48.11730000");
    EXPECT_EQ(Form->Client->Latitude.load(), 48.1173);
}

TEST_F(NTRIPSettingsTest, ConnectWithoutMountPointOnlyLogs)
{
    Start();
    // A fresh start has no mount point selected, so the click only logs.
    Form->btnConnect->Click();
    EXPECT_EQ(LastLog(), "Please select a mountpoint first");
    // No worker was created and the button still offers to connect.
    EXPECT_EQ(Form->Client->Worker, nullptr);
    EXPECT_EQ(Form->btnConnect->Caption, "Connect");
}

// A manual position that is no position is never sent: the caster would answer with corrections for 0, 0.
TEST_F(NTRIPSettingsTest, ManualPositionThatIsNoPositionIsNotSent)
{
    struct Case {
        const char* Latitude;
        const char* Longitude;
        const char* Log;
    };
    // Each value fails for its own reason: empty, not a number, past 90, NaN, past -180, and a
    // number too large for a double.
    const Case cases[] = {
        {"", "11.25", "Not connected: the manual latitude \"\" is no number from -90 to 90"},
        {"abc", "11.25", "Not connected: the manual latitude \"abc\" is no number from -90 to 90"},
        {"90.5", "11.25", "Not connected: the manual latitude \"90.5\" is no number from -90 to 90"},
        {"nan", "11.25", "Not connected: the manual latitude \"nan\" is no number from -90 to 90"},
        {"48.5", "-180.01", "Not connected: the manual longitude \"-180.01\" is no number from -180 to 180"},
        {"48.5", "1e999", "Not connected: the manual longitude \"1e999\" is no number from -180 to 180"},
    };
    Start();
    Form->boxMountpoint->Items->Add("MP1");
    Form->boxMountpoint->ItemIndex = 0;
    Form->rbManual->Checked = true;
    // The same form is used for every case; each refused click must leave no worker and no known
    // position.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Latitude) + " " + c.Longitude);
        Form->edtLatitude->Text = c.Latitude;
        Form->edtLongitude->Text = c.Longitude;
        Form->btnConnect->Click();
        EXPECT_EQ(LastLog(), c.Log);
        EXPECT_EQ(Form->Client->Worker, nullptr);
        EXPECT_FALSE(Form->Client->PositionKnown.load());
        EXPECT_EQ(Form->btnConnect->Caption, "Connect");
    }
}

TEST_F(NTRIPSettingsTest, FailedSettingsSaveSaysTheFileAndWhy)
{
    Start();
    std::filesystem::remove(Form->IniPath);
    // A directory with the settings file's name makes writing it fail.
    std::filesystem::create_directory(Form->IniPath);
    Form->SaveSettings();
    const std::string log = LastLog();
    // rfind at 0 checks that the log line starts with the prefix.
    EXPECT_EQ(log.rfind("Error saving settings: ", 0), 0u) << log;
    EXPECT_NE(log.find(Form->IniPath), std::string::npos) << log;
}

TEST_F(NTRIPSettingsTest, GPSPortNamesItemZeroAndOutputThroughIt)
{
    Start();
    // The caller gives the GPS port's handle and name; item 0 is renamed with the name and stays
    // selected.
    Form->SetGPSPort(42, "COM3");
    EXPECT_EQ(Form->Client->SerialHandle.load(), 42);
    EXPECT_EQ(Form->boxOutputPort->Items->Strings(0), "COM3 This Port (GPS)");
    EXPECT_EQ(Form->boxOutputPort->Text, "COM3 This Port (GPS)");
    // With item 0 selected, checking the box uses the GPS port: no handle of its own, and the
    // client forwards corrections to the serial port.
    Form->chkOutputPort->Checked = true;
    EXPECT_TRUE(Form->OutputOpen);
    EXPECT_EQ(Form->OutputHandle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Form->Client->ForwardToSerial.load());
    EXPECT_EQ(LastLog(), "Output enabled: Using GPS input port");
    // Checking the box stores OutputEnabled at once, without SaveSettings.
    EXPECT_EQ(Ini("OutputEnabled"), "1");
}

TEST_F(NTRIPSettingsTest, SeparateOutputPortGetsEveryChunk)
{
    TPtyPair pty;
    // COM12 is mapped to the pseudo-terminal before Start, so the form's port list has it.
    pty.MapPort(12);
    Start();
    const int index = Form->boxOutputPort->Items->IndexOf("COM12");
    // Index 0 is the GPS port, so a separate port must be above it.
    ASSERT_GT(index, 0);
    Form->boxOutputPort->ItemIndex = index;
    // Baud item 1 is 9600, as the expected log line shows.
    Form->boxOutputBaud->ItemIndex = 1;
    Form->chkOutputPort->Checked = true;
    EXPECT_EQ(LastLog(), "Output port opened: COM12 @ 9600");
    // A separate output port takes the corrections, so the client stops forwarding to the GPS
    // port.
    EXPECT_FALSE(Form->Client->ForwardToSerial.load());
    // Arbitrary bytes, not a valid frame: the output must pass them on unchanged.
    const std::string chunk = std::string("\xD3\x00\x13", 3) + "not a frame";
    Form->ClientDataReceived(nullptr, chunk.data(), static_cast<int>(chunk.size()));
    EXPECT_EQ(pty.Receive(chunk.size()), chunk);
    // Unchecking closes the port and gives forwarding back to the GPS port.
    Form->chkOutputPort->Checked = false;
    EXPECT_EQ(LastLog(), "Output port closed");
    EXPECT_TRUE(Form->Client->ForwardToSerial.load());
    EXPECT_EQ(Ini("OutputPort"), "COM12");

    // The stored port is selected again at the next start.
    Restart();
    EXPECT_EQ(Form->boxOutputPort->Text, "COM12");
    EXPECT_EQ(Form->boxOutputBaud->ItemIndex, 1);
}

// An output port that cannot be opened or does not take its line settings is said with the port and why, and
// the corrections go on to the GPS port.
TEST_F(NTRIPSettingsTest, OutputPortThatFailsIsSaidWithThePortAndWhy)
{
    TPtyPair pty;
    pty.MapPort(12);
    Start();
    const struct {
        int OpenError; // the open fails with it; 0: opened
        // The error reading the line settings gives; 0 lets the read succeed, and the third case
        // expects the setting to be refused with EINVAL.
        int GetError;
        std::string Said;
    } cases[] = {
        {EBUSY, 0, "Failed to open output port: COM12: in use by another program"},
        {0, ENOTTY,
         "Failed to configure output port COM12: the line settings cannot be read (" + SysErrorMessage(ENOTTY) + ")"},
        {0, 0,
         "Failed to configure output port COM12: line settings refused: 9600 baud, 8 data bits, no parity, 1 stop "
         "bit (" + SysErrorMessage(EINVAL) + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Said);
        // The factory replaces port opening for this pass: an open failure leaves errno set and
        // returns null.
        SetSerialPortFactory([&c](const String&) -> std::unique_ptr<ISerialPort> {
            errno = c.OpenError;
            if (c.OpenError != 0)
                return nullptr;
            auto port = std::make_unique<TRefusingPort>();
            port->GetError = c.GetError;
            return port;
        });
        Form->boxOutputPort->ItemIndex = Form->boxOutputPort->Items->IndexOf("COM12");
        Form->boxOutputBaud->ItemIndex = 1;
        Form->chkOutputPort->Checked = true;
        // The default factory is restored right after the attempt, so nothing later calls this
        // lambda, which holds a reference to c.
        SetSerialPortFactory({});
        EXPECT_TRUE(LogHas(c.Said)) << LastLog();
        // After each failure the last line says where the corrections go, and the box is unchecked
        // again for the next pass.
        EXPECT_EQ(LastLog(), "Corrections go to the GPS port");
        EXPECT_FALSE(Form->chkOutputPort->Checked);
        EXPECT_FALSE(Form->OutputOpen);
        EXPECT_TRUE(Form->Client->ForwardToSerial.load());
    }
}

TEST_F(NTRIPSettingsTest, LostFeedShowsTheHiddenWindow)
{
    Start();
    // A started form is not shown.
    EXPECT_FALSE(Form->Visible);
    Form->ClientStatusChanged(nullptr, nsReceiving, "Receiving correction data");
    EXPECT_TRUE(Form->DataFlowed);
    EXPECT_EQ(Form->Caption, "Quarex NTRIP Client - Receiving Data");
    EXPECT_EQ(Form->btnConnect->Caption, "Disconnect");
    // A disconnect after data has flowed shows the window and clears DataFlowed.
    Form->ClientStatusChanged(nullptr, nsDisconnected, "Connection closed");
    EXPECT_TRUE(Form->Visible);
    EXPECT_EQ(LastLog(), "Connection lost - showing NTRIP settings");
    EXPECT_EQ(Form->Caption, "Quarex NTRIP Client - Disconnected");
    EXPECT_FALSE(Form->DataFlowed);
}

TEST_F(NTRIPSettingsTest, SilentFeedShowsTheHiddenWindowAfterThirtySeconds)
{
    const TDateTime start = EncodeDate(2025, 3, 7) + EncodeTime(12, 0, 0, 0);
    // The clock lambda returns the captured now, so moving now moves the form's time.
    TDateTime now = start;
    SetNowClock([&] { return now; });
    Start();
    const char chunk[] = "abc";
    // Receiving data stamps LastDataTime with the clock's time.
    Form->ClientDataReceived(nullptr, chunk, 3);
    EXPECT_EQ(Form->LastDataTime, start);
    // Set by hand as if data had flowed on a live connection.
    Form->DataFlowed = true;
    Form->Client->Connected = true;
    now = start + EncodeTime(0, 0, 29, 0);
    // 29 seconds of silence is under the limit: the window stays hidden.
    Form->tmrUpdateTimer(nullptr);
    EXPECT_FALSE(Form->Visible);
    now = start + EncodeTime(0, 0, 31, 0);
    // 31 seconds is over it, so the window is shown and the reason logged.
    Form->tmrUpdateTimer(nullptr);
    EXPECT_TRUE(Form->Visible);
    EXPECT_EQ(LastLog(), "No data received for 30 seconds - showing NTRIP settings");
    // The connection flag and the clock are reset so that neither outlives the test.
    Form->Client->Connected = false;
    SetNowClock({});
}

// A feed that delivers data once turns the automatic connection on; the next start connects by itself at
// the first timer tick, with the stored settings, and the password reaches only the caster.
// The GGA uploaded to the caster carries a position the user gave (Manual) or the GNSS gave (From GPS), never
// the "0.0" the edits show before either.
TEST_F(NTRIPSettingsTest, FirstGGACarriesAGivenPosition)
{
    // The same script serves two connections, one per Connect click: the request, a header with
    // two data bytes, then the connection held open.
    const std::vector<TCasterStep> stream = {TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\nab"),
                                             TCasterStep::HoldOpen()};
    TScriptedCaster caster({stream, stream});
    Start();
    Form->edtServer->Text = "127.0.0.1";
    Form->edtPort->Text = std::to_string(caster.Port());
    Form->boxMountpoint->Items->Add("MP1");
    Form->boxMountpoint->ItemIndex = 0;
    Form->btnConnect->Click();
    // The GGA after the header goes before the data is handed over; the client counts what it sends.
    ASSERT_TRUE(PumpUntil([&] { return Form->Client->BytesReceived == 2; }));
    // Before any position, nothing was sent and no GGA reached the caster.
    EXPECT_EQ(Form->Client->BytesSent.load(), 0);
    EXPECT_EQ(caster.Received(0).find("$GPGGA"), std::string::npos);
    Form->UpdateVesselPosition(-33.5, -70.25, 12.0);
    // The '*' before the NMEA checksum marks a complete sentence.
    ASSERT_TRUE(PumpUntil([&] { return caster.Received(0).find("*") != std::string::npos; }));
    // -33.5 degrees is 33 degrees and 0.5 × 60 = 30 minutes, written 3330.0000 with S; -70.25 is
    // 070 degrees and 15 minutes, with W.
    EXPECT_NE(caster.Received(0).find(",3330.0000,S,07015.0000,W,"), std::string::npos);
    Form->btnConnect->Click(); // disconnect

    // The second connection uses manual mode: 48.5 gives 4830.0000 N and 11.25 gives 01115.0000 E,
    // taken from the edits, not from the earlier GNSS fix.
    Form->rbManual->Checked = true;
    Form->edtLatitude->Text = "48.5";
    Form->edtLongitude->Text = "11.25";
    Form->btnConnect->Click();
    ASSERT_TRUE(PumpUntil([&] { return caster.Received(1).find("*") != std::string::npos; }));
    EXPECT_NE(caster.Received(1).find(",4830.0000,N,01115.0000,E,"), std::string::npos);
    // Disconnects the second connection.
    Form->btnConnect->Click();
}

TEST_F(NTRIPSettingsTest, AutomaticConnectionOnTheNextStart)
{
    // 3000 data bytes follow the header.
    const std::string corrections(3000, 'x');
    TScriptedCaster caster({{TCasterStep::ExpectRequest(), TCasterStep::SendBytes("ICY 200 OK\r\n" + corrections),
                             TCasterStep::HoldOpen()}});
    Start();
    Form->edtServer->Text = "127.0.0.1";
    Form->edtPort->Text = std::to_string(caster.Port());
    Form->edtUsername->Text = "alice";
    Form->edtPassword->Text = "s3cret";
    Form->boxMountpoint->Items->Add("MP1");
    Form->boxMountpoint->ItemIndex = 0;
    // Output through the GPS port is enabled, so it is stored with the rest.
    Form->chkOutputPort->Checked = true;
    // A receiving status alone, with no connection made, turns the automatic connection on and
    // stores it.
    Form->ClientStatusChanged(nullptr, nsReceiving, "Receiving correction data");
    EXPECT_EQ(LastLog(), "Auto-connect enabled for next startup");
    EXPECT_EQ(Ini("AutoConnect"), "1");

    Restart();
    // The new start reads AutoConnect and leaves the connection pending for the timer.
    EXPECT_TRUE(Form->PendingAutoConnect);
    EXPECT_TRUE(LogHas("Auto-connect enabled - will connect on startup"));
    EXPECT_EQ(Ini("AutoConnect"), "1");
    // The first tick connects with the stored server, port, user and password.
    Form->tmrUpdateTimer(nullptr);
    EXPECT_TRUE(LogHas("Auto-reconnecting..."));
    ASSERT_TRUE(PumpUntil([&] { return Form->Caption == "Quarex NTRIP Client - Receiving Data"; }));
    ASSERT_TRUE(PumpUntil([&] { return Form->Client->BytesReceived == 3000; }));
    // A tick copies the client's counters into the labels.
    Form->tmrUpdateTimer(nullptr);
    // 3000 bytes with the desktop's thousands separator ("3,000" on an English desktop).
    EXPECT_EQ(Form->lblBytesReceivedValue->Caption, String("3") + FormatSettings.ThousandSeparator + "000");
    EXPECT_EQ(Form->pbProgress->Position, 60);
    // The caster got a Basic Authorization header, while no log line carries the password.
    EXPECT_NE(caster.Received(0).find("Authorization: Basic YWxpY2U6czNjcmV0\r\n"), std::string::npos);
    for (const std::string& text : LogTexts())
        EXPECT_EQ(text.find("s3cret"), std::string::npos) << text;

    // A manual disconnect turns the automatic connection off.
    Form->btnConnect->Click();
    EXPECT_TRUE(LogHas("Disconnecting (manual)..."));
    // Disconnecting by hand stores AutoConnect as 0 at once.
    EXPECT_EQ(Ini("AutoConnect"), "0");
    EXPECT_EQ(Form->btnConnect->Caption, "Connect");
    EXPECT_FALSE(Form->Client->Connected.load());
}

TEST_F(NTRIPSettingsTest, FetchSourcesFillsTheMountPoints)
{
    // A source table with two STR entries, MP1 and MP2.
    TScriptedCaster caster({{TCasterStep::ExpectRequest(),
                             TCasterStep::SendBytes("SOURCETABLE 200 OK\r\n\r\nSTR;MP1;a\r\nSTR;MP2;b\r\nENDSOURCETABLE\r\n"),
                             TCasterStep::HoldOpen()}});
    Start();
    Form->edtServer->Text = "127.0.0.1";
    Form->edtPort->Text = std::to_string(caster.Port());
    Form->btnFetch->Click();
    // The test expects btnFetchSources disabled right after the click, while the fetch runs.
    EXPECT_FALSE(Form->btnFetchSources->Enabled);
    ASSERT_TRUE(PumpUntil([&] { return LogHas("Found 2 mount points"); }));
    // The list holds the mount points in table order and the first is selected.
    EXPECT_EQ(Form->boxMountpoint->Items->Text(), "MP1\r\nMP2\r\n");
    EXPECT_EQ(Form->boxMountpoint->Text, "MP1");
    EXPECT_TRUE(Form->btnFetch->Enabled);
}

} // namespace
