#include "host/db/documents.h"

#include <algorithm>

namespace host {

Document::Document(std::wstring name, std::unique_ptr<Database> database)
    : name_(std::move(name)), database_(database ? std::move(database) : std::make_unique<Database>()) {}

DocumentManager::~DocumentManager() {
    // Reactors may already be gone at process exit; documents are released without telling them.
    reactors_.clear();
    documents_.clear();
}

Document& DocumentManager::open(std::wstring name, std::unique_ptr<Database> database) {
    documents_.push_back(std::make_unique<Document>(std::move(name), std::move(database)));
    Document& doc = *documents_.back();
    for (DocumentReactor* r : std::vector(reactors_)) r->documentCreated(doc);
    activate(doc);
    return doc;
}

void DocumentManager::close(Document& document) {
    auto it = std::find_if(documents_.begin(), documents_.end(), [&](const auto& d) { return d.get() == &document; });
    if (it == documents_.end()) return;
    for (DocumentReactor* r : std::vector(reactors_)) r->documentToBeDestroyed(document);
    const bool wasCurrent = current_ == &document;
    std::unique_ptr<Document> doomed = std::move(*it);
    documents_.erase(it);
    if (wasCurrent) {
        current_ = nullptr;
        if (!documents_.empty()) activate(*documents_.back());
    }
}

void DocumentManager::closeAll() {
    while (!documents_.empty()) close(*documents_.back());
}

void DocumentManager::activate(Document& document) {
    current_ = &document;
    for (DocumentReactor* r : std::vector(reactors_)) r->documentActivated(document);
}

void DocumentManager::addReactor(DocumentReactor* reactor) {
    if (reactor && std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end()) reactors_.push_back(reactor);
}

void DocumentManager::removeReactor(DocumentReactor* reactor) { std::erase(reactors_, reactor); }

void DocumentManager::pushResourceHandle(ModuleHandle module) { resources_.push_back(module); }

ModuleHandle DocumentManager::popResourceHandle() {
    if (resources_.empty()) return nullptr;
    ModuleHandle top = resources_.back();
    resources_.pop_back();
    return top;
}

ModuleHandle DocumentManager::currentResourceHandle() const {
    return resources_.empty() ? defaultResource_ : resources_.back();
}

DocumentManager* acDocManagerPtr() {
    static DocumentManager manager;
    return &manager;
}

Database* workingDatabase() {
    Document* doc = acDocManagerPtr()->current();
    return doc ? &doc->database() : nullptr;
}

}  // namespace host
