#pragma once
// The round-trip property every drawing of the tests keeps: read, written, and read again it is the same
// drawing, and written a second time it is the same bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include <string_view>

#include "host/db/database.h"
#include "describe.h"
#include "host/dxf/dxf.h"

namespace host::dxf::testing {

// Writes the drawing, reads what was written and writes that again. The drawing read back holds every
// object and variable of the one written, as it was (and whatever the writer adds for a complete file:
// records for names in use, a header of its own); written again it is the same file, and read once more
// the same drawing. Returns the first file (empty when writing failed, which a caller checks).
inline std::string expectRoundTrip(const Database& db, const std::string& what = {}) {
    const WriteResult first = writeDrawingToString(db);
    if (!first) return {};
    const ReadResult again = readDrawingFromMemory(first.text);
    EXPECT_TRUE(again) << what << ": a file written here does not read back: " << again.error;
    if (!again) return first.text;
    const std::string before = describe(db), after = describe(*again.database);
    // A file without handles gives its objects new ones at every reading: only its second writing and
    // reading are compared.
    if (first.text.find("$HANDSEED") != std::string::npos)
        for (const std::string& line : missingLines(before, after))
            ADD_FAILURE() << what << ": read back, the drawing lost or changed\n  " << line;
    const WriteResult second = writeDrawingToString(*again.database);
    EXPECT_TRUE(second) << what << ": " << second.error;
    EXPECT_TRUE(second.text == first.text) << what << ": written again, the file differs";
    const ReadResult third = readDrawingFromMemory(second.text);
    EXPECT_TRUE(third && describe(*third.database) == after) << what << ": read a second time, the drawing differs";
    return first.text;
}

// Reads a drawing the tests use and checks its round trip on the way.
inline std::unique_ptr<Database> readChecked(std::string_view text, const ReadOptions& options = {}) {
    ReadResult r = readDrawingFromMemory(text, options);
    EXPECT_TRUE(r) << r.error;
    if (r) expectRoundTrip(*r.database, "round trip");
    return std::move(r.database);
}

}  // namespace host::dxf::testing
