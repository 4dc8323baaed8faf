#include "host_session.h"

namespace host::testing {

HostSession::HostSession(std::wstring documentName) {
    acDocManagerPtr()->closeAll();
    editor::editor().reset();
    document_ = &acDocManagerPtr()->open(std::move(documentName));
}

HostSession::~HostSession() {
    acDocManagerPtr()->closeAll();
    editor::editor().reset();
}

}  // namespace host::testing
