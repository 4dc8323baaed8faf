// The roadui script language: splitting any text into statements and words. Running statements acts
// on files and dialogs, which the script tests cover; here only the language itself.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        roadui::script::ScriptText script(text, "fuzz.roadui");
        while (const auto statement = script.next())
            for (const roadui::script::Word& w : statement->words) (void)w.is(L"command");
    } catch (const roadui::script::ScriptFailure&) {
    }
    return 0;
}
