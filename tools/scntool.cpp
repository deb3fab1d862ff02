// The scene authoring tool: readable scene and prefab sources to the game's scene files and
// back, checked against the field tables of the game's own component classes.
//
//     scntool compile <source> <scene file>
//     scntool decompile <scene file> <source>
//     scntool build <sources folder> <assets folder>
//
// build translates every "<name>.txt" below the sources folder into "<name>" at the same place
// below the assets folder ("Scenes/EngineDemo.scn.txt" gives "Scenes/EngineDemo.scn").

#include "engine/core/components/ComponentRegistry.h"
#include "tools/scene_source/SceneSource.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace
{

bool ReadAll(const fs::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool WriteAll(const fs::path& path, const std::string& text)
{
    std::error_code ec;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

int Translate(const fs::path& from, const fs::path& to, bool compile)
{
    std::string text;
    if (!ReadAll(from, text))
    {
        std::fprintf(stderr, "scntool: cannot read %s\n", from.string().c_str());
        return 1;
    }
    const scenesource::Result r =
        compile ? scenesource::Compile(text, from.string()) : scenesource::Decompile(text, from.string());
    if (!r.Ok)
    {
        std::fprintf(stderr, "scntool: %s\n", r.Error.c_str());
        return 1;
    }
    if (!WriteAll(to, r.Text))
    {
        std::fprintf(stderr, "scntool: cannot write %s\n", to.string().c_str());
        return 1;
    }
    return 0;
}

int Build(const fs::path& sources, const fs::path& assets)
{
    std::error_code ec;
    int failures = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(sources, ec))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".txt")
            continue;
        fs::path relative = fs::relative(entry.path(), sources);
        relative.replace_extension();
        failures += Translate(entry.path(), assets / relative, true);
    }
    if (ec)
    {
        std::fprintf(stderr, "scntool: cannot list %s\n", sources.string().c_str());
        return 1;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: scntool compile|decompile|build <from> <to>\n");
        return 2;
    }
    ComponentRegistry::BuildFieldTables();
    const std::string mode = argv[1];
    if (mode == "compile")
        return Translate(argv[2], argv[3], true);
    if (mode == "decompile")
        return Translate(argv[2], argv[3], false);
    if (mode == "build")
        return Build(argv[2], argv[3]);
    std::fprintf(stderr, "scntool: unknown mode %s\n", mode.c_str());
    return 2;
}
