#pragma once
// Symbol tables: layers, linetypes, registered applications and block records, each a drawing
// object with a name that the host looks up without regard to case.

#include <string>
#include <vector>

#include "host/db/entity.h"

namespace host {

class SymbolRecord : public DbObject {
public:
    using DbObject::DbObject;
    std::wstring name;
};

class LayerRecord : public SymbolRecord {
public:
    LayerRecord() : SymbolRecord(ObjectType::Layer) {}
    std::int16_t color = 7;  // negative when the layer is off
    std::wstring linetype = L"Continuous";
    std::int16_t flags = 0;  // 1 frozen, 4 locked
};

class LinetypeRecord : public SymbolRecord {
public:
    LinetypeRecord() : SymbolRecord(ObjectType::Linetype) {}
    std::wstring description;
    std::vector<double> pattern;  // dash lengths: positive drawn, negative gaps, 0 dots
};

class RegAppRecord : public SymbolRecord {
public:
    RegAppRecord() : SymbolRecord(ObjectType::RegApp) {}
};

// A block: the model space, the paper space and every block definition. Its entities are listed
// in drawing order; erased ones stay listed and are skipped by readers.
class BlockRecord : public SymbolRecord {
public:
    BlockRecord() : SymbolRecord(ObjectType::BlockRecord) {}
    Point3d basePoint;
    std::vector<ObjectId> entities;
    bool isLayout() const;  // model or paper space
};

inline constexpr wchar_t kModelSpace[] = L"*Model_Space";
inline constexpr wchar_t kPaperSpace[] = L"*Paper_Space";

}  // namespace host
