// The KMZ archive: one deflated member written from memory and read back, the first member whose name holds
// ".kml" in archive order, and archives that are no archives or cannot be read whole.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <zip.h>

#include "exchange/KmzArchive.h"
#include "tests/support/BrokenKmz.h"
#include "tests/support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

class KmzArchive : public testing::Test {
protected:
    void SetUp() override
    {
        FFolder = fs::temp_directory_path() /
                  ("xqm-exchange-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(FFolder);
    }
    void TearDown() override { fs::remove_all(FFolder); }

    // An archive of the given members, in this order, stored as libzip writes them.
    std::string Archive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& members)
    {
        const std::string path = (FFolder / name).string();
        int error = 0;
        zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const auto& [member, bytes] : members) {
            zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
            zip_file_add(archive, member.c_str(), source, ZIP_FL_ENC_UTF_8);
        }
        zip_close(archive);
        return path;
    }

    fs::path FFolder;
};

TEST_F(KmzArchive, FirstMemberHoldingKmlInArchiveOrder)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> members;
        TKmzStatus status;
        std::string bytes;
    };
    const Case cases[] = {
        {{{"images/icon.png", "png"}, {"doc.kml", "doc"}}, TKmzStatus::Ok, "doc"},
        {{{"a.kml.bak", "bak"}, {"doc.kml", "doc"}}, TKmzStatus::Ok, "bak"},
        {{{"files/X.KML", "upper"}, {"doc.kml", "doc"}}, TKmzStatus::Ok, "upper"},
        {{{"empty.kml", ""}, {"doc.kml", "doc"}}, TKmzStatus::Ok, ""},
        {{{"readme.txt", "text"}}, TKmzStatus::NoKml, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members.front().first);
        const TKmzDocument document = ReadFirstKmlMember(Archive("a.kmz", c.members), 1 << 20);
        EXPECT_EQ(document.Status, c.status);
        EXPECT_EQ(document.Bytes, c.bytes);
    }
    // The size cap holds whatever the member's header says.
    EXPECT_EQ(ReadFirstKmlMember(Archive("big.kmz", {{"doc.kml", std::string(5000, 'x')}}), 4999).Status,
              TKmzStatus::Unreadable);
}

// Every archive that cannot be opened or read says why: the system's reason for the file, libzip's for its
// contents, in English whatever the locale.
TEST_F(KmzArchive, FailuresGiveTheirReason)
{
    const TBrokenKmz broken = WriteBrokenKmz(FFolder);

    struct Case {
        std::string path;
        TKmzStatus status;
        bool notZip;
        std::string reason;
    };
    const Case cases[] = {
        {(FFolder / "missing.kmz").string(), TKmzStatus::CannotOpen, false, "No such file or directory"},
        {FFolder.string(), TKmzStatus::CannotOpen, false, "Is a directory"},
        {broken.Text.string(), TKmzStatus::NoKml, true, "Not a zip archive"},
        {broken.Cut.string(), TKmzStatus::NoKml, true, "Not a zip archive"},
        {broken.Damaged.string(), TKmzStatus::Unreadable, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        bool notZip = !c.notZip;
        const TKmzDocument first = ReadFirstKmlMember(c.path, 1 << 20, &notZip);
        const TKmzDocument chosen = ReadKmzDocument(c.path, 1 << 20);
        EXPECT_EQ(first.Status, c.status);
        EXPECT_EQ(chosen.Status, c.status);
        EXPECT_EQ(notZip, c.notZip);
        if (!c.reason.empty()) {
            EXPECT_EQ(first.Reason, c.reason);
            EXPECT_EQ(chosen.Reason, c.reason);
        } else {
            EXPECT_FALSE(first.Reason.empty());
            EXPECT_EQ(chosen.Reason, first.Reason);
        }
    }
    EXPECT_EQ(ReadFirstKmlMember(Archive("big.kmz", {{"doc.kml", std::string(3 << 20, 'x')}}), 2 << 20).Reason,
              "the document passes 2 MiB");

    // An archive its reader may not open.
    fs::permissions(FFolder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(broken.Whole, fs::perms::owner_read);
    EXPECT_TRUE(CheckedWithoutPrivileges([&] {
        const TKmzDocument document = ReadFirstKmlMember(broken.Whole.string(), 1 << 20);
        return document.Status == TKmzStatus::CannotOpen && document.Reason == "Permission denied";
    }));
}

TEST_F(KmzArchive, OneDeflatedMemberFromMemory)
{
    std::string kml = "<kml>";
    for (int i = 0; i < 1000; ++i)
        kml += "<Placemark><name>P" + std::to_string(i) + "</name></Placemark>";
    kml += "</kml>";
    const std::string zipped = ZipOneMember("survey.zvj.kml", kml);
    ASSERT_FALSE(zipped.empty());
    EXPECT_LT(zipped.size(), kml.size() / 4);
    const std::string path = (FFolder / "one.kmz").string();
    std::ofstream(path, std::ios::binary) << zipped;

    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(zip_get_num_entries(archive, 0), 1);
    zip_stat_t stat;
    ASSERT_EQ(zip_stat_index(archive, 0, 0, &stat), 0);
    EXPECT_STREQ(stat.name, "survey.zvj.kml");
    EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
    zip_close(archive);
    const TKmzDocument document = ReadFirstKmlMember(path, 1 << 20);
    EXPECT_EQ(document.Status, TKmzStatus::Ok);
    EXPECT_EQ(document.Bytes, kml);
}

// A central directory that points nowhere, of which libzip says "No such file": the file is there, and no
// archive that reads.
TEST_F(KmzArchive, DamagedDirectoryIsNoArchive)
{
    const std::string path = XQM_TEST_DATA "/kml/damaged-directory.kmz";
    bool notZip = false;
    const TKmzDocument first = ReadFirstKmlMember(path, 1 << 20, &notZip);
    EXPECT_EQ(first.Status, TKmzStatus::NoKml);
    EXPECT_TRUE(notZip);
    EXPECT_EQ(first.Reason, "Not a zip archive");
    const TKmzDocument chosen = ReadKmzDocument(path, 1 << 20);
    EXPECT_EQ(chosen.Status, TKmzStatus::NoKml);
    EXPECT_EQ(chosen.Reason, "Not a zip archive");
}

} // namespace
