#pragma once
// A component's fields by name, read and written through its field table as the scene reader and
// writer do.

#include "engine/core/components/Component.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace qwtest
{

// The field's index in the component's table; a test failure and -1 when there is none.
inline int32_t FieldIndex(Component* c, const char* name)
{
    for (int32_t i = 0; i < c->GetFieldCount(); ++i)
        if (std::string(c->GetFieldName(i)) == name)
            return i;
    ADD_FAILURE() << "no field " << name;
    return -1;
}

inline void SetField(Component* c, const char* name, const std::string& text)
{
    const int32_t index = FieldIndex(c, name);
    if (index < 0)
        return;
    std::stringstream stream;
    c->SetFieldFromText(index, text, stream);
}

inline std::string FieldText(Component* c, const char* name)
{
    std::string out;
    const int32_t index = FieldIndex(c, name);
    if (index < 0)
        return out;
    std::stringstream stream;
    c->GetFieldText(index, out, stream);
    return out;
}

} // namespace qwtest
