/*
 * Turns component fields into text through a per-field function, and text into numbers through
 * FieldText.
 */
#include "engine/core/FieldDescriptor.h"

#include "engine/core/FieldText.h"

void FieldDescriptor::ToText(Component* component, std::string& out, std::stringstream& stream) const
{
    out.clear();
    stream.str(std::string());
    // str() leaves the error flags alone, so clear() resets them for a reused stream.
    stream.clear();
    if (ToTextFn)
        ToTextFn(*this, component, out, stream);
}

int32_t FieldDescriptor::TextToInt(std::string_view text)
{
    // Zero is the result if the parser writes nothing.
    int32_t value = 0;
    FieldText::ParseSigned(text, value);
    return value;
}

uint32_t FieldDescriptor::TextToUnsigned(std::string_view text)
{
    uint32_t value = 0;
    FieldText::ParseUnsigned(text, value);
    return value;
}

float FieldDescriptor::TextToFloat(std::string_view text)
{
    float value = 0.0f;
    FieldText::ParseFloat(text, value);
    return value;
}
