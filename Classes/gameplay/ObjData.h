#pragma once

#include "engine/base/Ref.h"

/// An empty record: it holds no data, and no code reads or writes one.
class ObjData : public engine::Ref {
public:
    /// A new autoreleased record.
    static ObjData* create();

private:
    ObjData() = default;
};
