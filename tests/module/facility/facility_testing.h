#pragma once
// What the facility panel tests share: the drawing's stored chains read through the host's own
// dictionary access, numbers shown in fields, and what the panels type into the command line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "addon/records/dictionaries.h"
#include "dialog_testing.h"
#include "host/ui/classic_names.h"
#include "host/ui/data_exchange.h"
#include "host_session.h"

namespace facilitytest {

using namespace host::ui::ids;

class PanelTest : public ::testing::Test {
protected:
    PanelTest() {
        EXPECT_TRUE(parent_.create(L"Window", L"绘图", WS_POPUP | WS_VISIBLE, {200, 300, 500, 700}, nullptr, 0));
        host::ui::desktop().setCommandLineHook([this](wchar_t c) { typed_ += c; });
    }

    void setDimlfac(double value) { host_.db().variables().set(L"DIMLFAC", value); }
    // The chain under the key of "KESTA_ROADDESIGN_2008", null when there is none.
    const host::ValueChain* stored(const wchar_t* key) {
        return host_.db().xrecordData(host_.db().dictionaryEntry(host_.db().namedObjectsDictionary(), records::kRecordDictionary), key);
    }
    void store(const wchar_t* key, const host::ValueChain& chain) {
        host_.db().setXrecord(host_.db().ensureDictionary(host_.db().namedObjectsDictionary(), records::kRecordDictionary), key, chain);
    }
    // The number a field shows, NaN when it shows none.
    static double shown(CDialog& d, int id) {
        double value = 0;
        return host::ui::parseReal(d.dlgItemText(id), value) ? value : std::nan("");
    }

    host::ui::DesktopGuard desktopGuard_;
    host::testing::HostSession host_;
    CWnd parent_;
    std::wstring typed_;  // what reached the host's command line
};

// Equal up to the rounding of a division by DIMLFAC.
inline ::testing::AssertionResult Near(double actual, double expected) {
    if (std::abs(actual - expected) <= 1e-9 * std::max(1.0, std::abs(expected))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

}  // namespace facilitytest
