// Runs a test program under the process locale that RDUI_TEST_LOCALE names (the suites that read and
// write files run a second time under a locale with a decimal comma, as a desktop session may set it
// for the whole process). Without the variable the program keeps the "C" locale.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <stdexcept>
#include <string>

namespace {

class ProcessLocale : public ::testing::Environment {
public:
    void SetUp() override {
        const char* name = std::getenv("RDUI_TEST_LOCALE");
        if (!name || !*name) return;
        if (!std::setlocale(LC_ALL, name)) GTEST_SKIP() << "no " << name << " locale here (the locales package makes it)";
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error&) {
            GTEST_SKIP() << "the C++ library has no " << name << " locale";
        }
    }
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new ProcessLocale);

}  // namespace
