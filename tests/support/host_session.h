#pragma once
// A fresh host for one test: one new, current document and an editor with an empty answer queue;
// everything is closed and cleared again when the session ends.

#include <string>

#include "host/db/documents.h"
#include "host/editor/editor.h"

namespace host::testing {

class HostSession {
public:
    explicit HostSession(std::wstring documentName = L"Drawing1.dxf");
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    Document& document() { return *document_; }
    Database& db() { return document_->database(); }
    editor::Editor& editor() { return editor::editor(); }
    editor::ScriptedInput& answers() { return editor::editor().script(); }
    const std::wstring& commandLineText() { return editor::editor().commandLine().transcript(); }

private:
    Document* document_;
};

}  // namespace host::testing
