// The entry of every test program. Two variables run the suite under another locale, as a desktop with a
// decimal comma would: XQM_TEST_LOCALE sets the whole locale of the process (and of the programs it starts)
// before any test, XQM_TEST_LC_NUMERIC sets LC_NUMERIC again at the start of every test, so that it also holds
// after the Qt application was made. Every test starts with the application as a program that has not run
// yet, whatever the tests before it ended or set.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "platform/vcl/Application.h"

namespace {

class TNumericLocale : public testing::EmptyTestEventListener {
public:
    explicit TNumericLocale(const char* locale) : FLocale(locale) {}
    void OnTestStart(const testing::TestInfo&) override { std::setlocale(LC_NUMERIC, FLocale); }

private:
    const char* FLocale;
};

class TCleanApplication : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { Application->ResetForTesting(); }
};

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TCleanApplication);
    if (const char* locale = std::getenv("XQM_TEST_LOCALE"); locale && *locale) {
        ::setenv("LC_ALL", locale, 1);
        if (!std::setlocale(LC_ALL, locale)) {
            std::fprintf(stderr, "locale %s is not installed\n", locale);
            return 1;
        }
    }
    if (const char* numeric = std::getenv("XQM_TEST_LC_NUMERIC"); numeric && *numeric) {
        if (!std::setlocale(LC_NUMERIC, numeric)) {
            std::fprintf(stderr, "locale %s is not installed\n", numeric);
            return 1;
        }
        testing::UnitTest::GetInstance()->listeners().Append(new TNumericLocale(numeric));
    }
    return RUN_ALL_TESTS();
}
