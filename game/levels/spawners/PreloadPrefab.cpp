/*
 * Reads a list of prefab names at Init, loads each into the prefab cache, and asks for its
 * object's destruction from Update. The path check comes before any file is opened. No state
 * passes from Init to Update, so the object is removed even when Init returned early.
 */
#include "game/levels/spawners/PreloadPrefab.h"

#include "engine/core/components/Registration.h"
#include "engine/core/scene/FieldText.h"
#include "engine/core/scene/PrefabCache.h"
#include "engine/platform/system/FileSystem.h"
#include "game/rules/EffectLifetime.h"

#include <cctype>
#include <cstdio>

REGISTER_COMPONENT(PreloadPrefab);

bool IsPathInsideGameFolder(const std::string& path)
{
    // Refusing any colon rules out drive-letter paths, including drive-relative ones such as
    // "C:list.txt".
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        // A whole part is compared, so "a/../b" is refused at its second part while "a..b" passes.
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

void PreloadPrefab::Init()
{
    // Scene data names the list, so it may not reach files outside the game's own.
    if (!IsPathInsideGameFolder(FileName))
        return;
    std::string text;
    if (!platform::ReadTextFile(FileName, text))
        return;
    // The view points into text, so text has to outlive the loop.
    const std::string_view list = platform::SkipByteOrderMark(text);
    size_t i = 0;
    while (i < list.size())
    {
        while (i < list.size() && std::isspace(static_cast<unsigned char>(list[i])))
            ++i;
        const size_t start = i;
        while (i < list.size() && !std::isspace(static_cast<unsigned char>(list[i])))
            ++i;
        // Trailing white space ends here instead of preloading an empty name.
        if (i == start)
            break;
        const std::string name(list.substr(start, i - start));
        if (!PrefabCache::Preload(name))
            std::printf("Cannot load Assets\\Prefabs\\%s.pf\n", name.c_str());
    }
}

void PreloadPrefab::Update(float)
{
    DestroyOnce(GetOwner());
}

void PreloadPrefab::BuildFields()
{
    using namespace FieldText;
    using P = PreloadPrefab;
    AddField(MakeFieldDescriptor<P>("FileName", FieldKind::Plain, &StringToText<P>, &StringFromText<P>,
                                    &P::GetFileName, &P::SetFileName));
}
