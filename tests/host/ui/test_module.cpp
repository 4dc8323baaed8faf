#include "test_module.h"

namespace uitest {

std::string bmpFile(int w, int h) {
    const int row = (w * 3 + 3) / 4 * 4;
    const int size = 54 + row * h;
    std::string b(static_cast<std::size_t>(size), '\0');
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[static_cast<std::size_t>(at + i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<std::uint32_t>(size));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    return b;
}

CurrentModule::CurrentModule() {
    files()["ids.h"] = kIds;
    files()["test.rc"] = kScript;
    files()["res/RoadBk1.bmp"] = bmpFile(40, 30);
    module_ = host::ModuleInstance::load(L"RoadDesignUI", "test.rc", memorySource());
    host::acDocManagerPtr()->pushResourceHandle(module_.get());
}

CurrentModule::~CurrentModule() { host::acDocManagerPtr()->popResourceHandle(); }

}  // namespace uitest
