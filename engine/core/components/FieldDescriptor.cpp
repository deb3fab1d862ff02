/*
 * Lets one string and stream serve field after field without leftover text or error flags.
 */
#include "engine/core/components/FieldDescriptor.h"

void FieldDescriptor::ToText(Component* component, std::string& out, std::stringstream& stream) const
{
    out.clear();
    stream.str(std::string());
    stream.clear();
    if (ToTextFn)
        ToTextFn(*this, component, out, stream);
}
