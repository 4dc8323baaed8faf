#pragma once
// Per-document data: one record for each open document, dropped when the host is about to destroy
// that document. The module keeps no state of its own in it; the manager keeps the reactor duty.

#include <map>

#include "host/db/documents.h"

struct CDocData {};

template <class T>
class AsdkDataManager : public host::DocumentReactor {
public:
    AsdkDataManager() { host::acDocManagerPtr()->addReactor(this); }
    ~AsdkDataManager() override { host::acDocManagerPtr()->removeReactor(this); }
    AsdkDataManager(const AsdkDataManager&) = delete;
    AsdkDataManager& operator=(const AsdkDataManager&) = delete;

    // The record of the current document, made when first asked for; null without a document.
    T* docData() {
        host::Document* doc = host::acDocManagerPtr()->current();
        return doc ? &data_[doc] : nullptr;
    }
    std::size_t size() const { return data_.size(); }

    void documentToBeDestroyed(host::Document& doc) override { data_.erase(&doc); }

private:
    std::map<const host::Document*, T> data_;
};

// The module's manager, alive while the module is loaded.
AsdkDataManager<CDocData>& DocVars();
