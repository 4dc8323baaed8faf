// Documents: the current one, reactors told before a document goes, and the resource stack.
#include <gtest/gtest.h>

#include <vector>

#include "host/db/documents.h"

using namespace host;

namespace {

struct RecordingReactor : DocumentReactor {
    std::vector<std::wstring> destroyed;
    void documentToBeDestroyed(Document& d) override { destroyed.push_back(d.name()); }
};

}  // namespace

TEST(Documents, ReactorsHearOfEachDocumentBeforeItIsDestroyed) {
    DocumentManager manager;
    RecordingReactor reactor;
    manager.addReactor(&reactor);
    Document& a = manager.open(L"a.dxf");
    Document& b = manager.open(L"b.dxf");
    EXPECT_EQ(manager.current(), &b);

    manager.close(b);
    EXPECT_EQ(manager.current(), &a) << "another document becomes current";
    manager.removeReactor(&reactor);
    manager.close(a);
    EXPECT_EQ(reactor.destroyed, std::vector<std::wstring>{L"b.dxf"});
    EXPECT_EQ(manager.current(), nullptr);
}

TEST(Documents, ResourceHandlesStackAndFallBackToTheDefault) {
    DocumentManager manager;
    int moduleA = 0, moduleB = 0, host = 0;
    auto handle = [](int& m) { return reinterpret_cast<ModuleHandle>(&m); };
    manager.setDefaultResourceHandle(handle(host));
    manager.pushResourceHandle(handle(moduleA));
    manager.pushResourceHandle(handle(moduleB));
    EXPECT_EQ(manager.currentResourceHandle(), handle(moduleB));
    EXPECT_EQ(manager.popResourceHandle(), handle(moduleB));
    EXPECT_EQ(manager.popResourceHandle(), handle(moduleA));
    EXPECT_EQ(manager.currentResourceHandle(), handle(host));
    EXPECT_EQ(manager.popResourceHandle(), nullptr) << "popping an empty stack is harmless";
}

TEST(Documents, WorkingDatabaseFollowsTheCurrentDocument) {
    DocumentManager& manager = *acDocManagerPtr();
    manager.closeAll();
    EXPECT_EQ(workingDatabase(), nullptr);
    Document& d = manager.open(L"x.dxf");
    EXPECT_EQ(workingDatabase(), &d.database());
    manager.closeAll();
}
