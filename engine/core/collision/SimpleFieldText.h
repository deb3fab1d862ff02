#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/core/math/Vec3.h"

// The field text forms of the collider and rigid-body fields: floats with six significant
// digits ("%g"), vectors as blank-separated floats (missing values read as 0), flags "0" or
// "1", engine integers as unsigned decimal. Kept beside the two classes until the engine's
// field-descriptor module serves them.
namespace simple_field_text
{
inline std::string Float(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", double(value));
    return text;
}

inline std::string Vector(const Vec3& v)
{
    return Float(v.x) + " " + Float(v.y) + " " + Float(v.z);
}

inline void Restart(std::stringstream& stream, const std::string& text)
{
    stream.clear();
    stream.str(text);
}

inline float ReadFloat(std::stringstream& stream)
{
    float value = 0.0f;
    if (!(stream >> value))
        value = 0.0f;
    return value;
}

inline Vec3 ReadVector(std::stringstream& stream, const std::string& text)
{
    Restart(stream, text);
    Vec3 v;
    v.x = ReadFloat(stream);
    v.y = ReadFloat(stream);
    v.z = ReadFloat(stream);
    return v;
}

// "1" is true; "0" and every other text false.
inline bool ReadFlag(const std::string& text)
{
    std::stringstream stream(text);
    std::string word;
    stream >> word;
    return word == "1";
}

// Unsigned decimal; a leading minus negates modulo 2^32, so -1 and 4294967295 read alike.
inline uint32_t ReadUnsigned(std::stringstream& stream, const std::string& text)
{
    Restart(stream, text);
    long long value = 0;
    if (!(stream >> value))
        return 0;
    return static_cast<uint32_t>(value);
}
} // namespace simple_field_text
