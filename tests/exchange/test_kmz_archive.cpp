// The KMZ archive: one deflated member written from memory and read back, the first member whose name holds
// ".kml" in archive order, and archives that are no archives or cannot be read whole.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <zip.h>

#include "exchange/KmzArchive.h"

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

TEST_F(KmzArchive, NotAnArchiveAndMissingFile)
{
    const std::string text = (FFolder / "text.kmz").string();
    std::ofstream(text) << "this is no zip archive, only text";
    bool notZip = false;
    EXPECT_EQ(ReadFirstKmlMember(text, 1 << 20, &notZip).Status, TKmzStatus::NoKml);
    EXPECT_TRUE(notZip);
    EXPECT_EQ(ReadFirstKmlMember((FFolder / "missing.kmz").string(), 1 << 20, &notZip).Status,
              TKmzStatus::CannotOpen);
    EXPECT_FALSE(notZip);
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

} // namespace
