// libFuzzer entry point for the field text converters: any text sets every field of a probe
// without crashing, and the text then written reads back to the same text.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/components/ComponentRegistry.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/components/Registration.h"
#include "tests/engine/core/scene/SceneProbeTypes.h"

using scenetest::FieldProbe;
REGISTER_COMPONENT(FieldProbe);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool tables = (ComponentRegistry::BuildFieldTables(), true);
    (void)tables;
    // A field value is one line of a file.
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';

    FieldProbe probe;
    std::stringstream stream;
    FieldText::PrepareStream(stream);
    // As the scene reader does, each read starts on an empty stream.
    auto read = [&](int32_t i, const std::string& value) {
        stream.str(std::string());
        stream.clear();
        probe.SetFieldFromText(i, value, stream);
    };
    for (int32_t i = 0; i < probe.GetFieldCount(); ++i)
    {
        read(i, text);
        std::string once, twice;
        probe.GetFieldText(i, once, stream);
        read(i, once);
        probe.GetFieldText(i, twice, stream);
        if (once != twice)
            std::abort();
    }

    float v = 0.0f;
    FieldText::ParseFloat(text, v);
    const std::string written = FieldText::FormatFloat(v);
    float back = 1.0f;
    if (!FieldText::ParseFloat(written, back) || FieldText::FormatFloat(back) != written)
        std::abort();
    uint32_t u = 0;
    FieldText::ParseUnsigned(text, u);
    int32_t s = 0;
    FieldText::ParseSigned(text, s);
    FieldText::IsSafeAssetName(text);
    TextToColor(text);
    return 0;
}
