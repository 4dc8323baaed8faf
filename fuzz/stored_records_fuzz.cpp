// The stored records read back from typed-value chains: a chain of any codes and values, decoded by
// every record type's own table.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "addon/records/stored_records.h"
#include "host/db/typed_value.h"

namespace {

// One code of each kind a chain can hold, in the ranges the records use.
constexpr int kCodes[] = {1, 2, 10, 40, 41, 70, 71, 90, 91, 330, 340, 1000, 1010, 1040, 1070, 1071, 5001, 5003, 5005, 5010};

host::TypedValue valueOf(FuzzedDataProvider& in) {
    const int code = in.PickValueInArray(kCodes);
    switch (host::kindOfGroupCode(code)) {
    case host::ValueKind::Int16: return {code, in.ConsumeIntegral<std::int16_t>()};
    case host::ValueKind::Int32: return {code, in.ConsumeIntegral<std::int32_t>()};
    case host::ValueKind::Real: return {code, in.ConsumeFloatingPoint<double>()};
    case host::ValueKind::String: {
        const std::string bytes = in.ConsumeRandomLengthString(64);
        return {code, std::wstring(bytes.begin(), bytes.end())};
    }
    case host::ValueKind::Point:
        return {code, host::Point3d{in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>(), in.ConsumeFloatingPoint<double>()}};
    case host::ValueKind::Handle: return {code, host::ObjectId{}};
    case host::ValueKind::None: break;
    }
    return {1, std::wstring()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const double dimlfac = in.PickValueInArray({1.0, 0.001, -2.0, 1e-300});
    host::ValueChain chain;
    while (in.remaining_bytes() > 0 && chain.size() < 400) chain.push_back(valueOf(in));
    for (const records::StoredRecordType* type : records::StoredRecordTypes()) {
        const records::DecodedRecord record = type->decode(chain, dimlfac);
        for (const records::DecodedValue& v : record.values) (void)v.stored.size();
    }
    return 0;
}
