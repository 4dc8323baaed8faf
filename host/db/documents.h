#pragma once
// Documents: each open drawing with its database, the current one, the reactors told about their
// life, and the stack of resource modules that dialogs take their templates from.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/db/database.h"

namespace host {

class Document {
public:
    Document(std::wstring name, std::unique_ptr<Database> database);

    const std::wstring& name() const { return name_; }
    void setName(std::wstring name) { name_ = std::move(name); }
    const std::filesystem::path& path() const { return path_; }  // empty until saved or opened
    void setPath(std::filesystem::path path) { path_ = std::move(path); }
    Database& database() { return *database_; }
    const Database& database() const { return *database_; }

private:
    std::wstring name_;
    std::filesystem::path path_;
    std::unique_ptr<Database> database_;
};

class DocumentReactor {
public:
    virtual ~DocumentReactor() = default;
    virtual void documentCreated(Document&) {}
    virtual void documentActivated(Document&) {}
    virtual void documentToBeDestroyed(Document&) {}
};

// An opaque module instance whose resources a dialog framework looks up; the database only keeps
// the stack of them.
struct ModuleInstance;
using ModuleHandle = const ModuleInstance*;

class DocumentManager {
public:
    DocumentManager() = default;
    DocumentManager(const DocumentManager&) = delete;
    DocumentManager& operator=(const DocumentManager&) = delete;
    ~DocumentManager();

    // Adds a document (a new drawing when database is null) and makes it current.
    Document& open(std::wstring name, std::unique_ptr<Database> database = nullptr);
    // Tells the reactors, then destroys the document; another becomes current, if any is left.
    void close(Document& document);
    void closeAll();

    Document* current() { return current_; }
    void activate(Document& document);
    const std::vector<std::unique_ptr<Document>>& documents() const { return documents_; }

    void addReactor(DocumentReactor* reactor);
    void removeReactor(DocumentReactor* reactor);

    void pushResourceHandle(ModuleHandle module);
    ModuleHandle popResourceHandle();          // null when the stack was empty
    ModuleHandle currentResourceHandle() const;  // the top, or the default module when empty
    void setDefaultResourceHandle(ModuleHandle module) { defaultResource_ = module; }
    std::size_t resourceDepth() const { return resources_.size(); }

private:
    std::vector<std::unique_ptr<Document>> documents_;
    Document* current_ = nullptr;
    std::vector<DocumentReactor*> reactors_;
    std::vector<ModuleHandle> resources_;
    ModuleHandle defaultResource_ = nullptr;
};

// The process's document manager, as the host's global accessor.
DocumentManager* acDocManagerPtr();
// The current document's database, or null when no document is open.
Database* workingDatabase();

}  // namespace host
