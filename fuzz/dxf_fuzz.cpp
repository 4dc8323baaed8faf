// The DXF reader on any bytes, text or binary, in an ordinary and in a recover open. A drawing that
// reads writes a file that reads again, and that file writes back byte for byte the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/dxf/dxf.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)host::dxf::readDrawingFromMemory(bytes, {.recover = true});
    const host::dxf::ReadResult read = host::dxf::readDrawingFromMemory(bytes);
    if (!read) return 0;

    const host::dxf::WriteResult written = host::dxf::writeDrawingToString(*read.database);
    if (!written) fuzz::Fail("a drawing read writes");
    const host::dxf::ReadResult again = host::dxf::readDrawingFromMemory(written.text);
    if (!again) fuzz::Fail("a drawing written reads");
    const host::dxf::WriteResult rewritten = host::dxf::writeDrawingToString(*again.database);
    if (!rewritten || rewritten.text != written.text) fuzz::Fail("a drawing written reads back the same");
    return 0;
}
