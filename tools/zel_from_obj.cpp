// Writes the game's binary model format from an OBJ file (and the MTL file it names):
//   zel_from_obj <input.obj> <output.zel> [A|B]
// The meshes are stored exactly as the OBJ reader gives them. Their tangents are stored as zeros,
// since the game adds the face tangents to the stored ones when it loads a model: the binary
// model then loads to the same data as the OBJ.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/graphics/models/ObjReader.h"
#include "engine/graphics/models/ZelModel.h"
#include "engine/platform/system/FileSystem.h"

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "A" && std::string(argv[3]) != "B"))
    {
        std::fprintf(stderr, "usage: zel_from_obj <input.obj> <output.zel> [A|B]\n");
        return 2;
    }
    ModelData model;
    std::string mtlPath;
    if (!LoadObj(argv[1], model, mtlPath))
    {
        std::fprintf(stderr, "zel_from_obj: cannot read %s\n", argv[1]);
        return 1;
    }
    if (!mtlPath.empty() && !LoadMtl(mtlPath, model))
        std::fprintf(stderr, "zel_from_obj: %s not found; materials keep their names\n", mtlPath.c_str());

    std::vector<uint8_t> bytes;
    if (!WriteBinaryModel(model, bytes, argc == 4 ? argv[3][0] : 'A'))
    {
        std::fprintf(stderr, "zel_from_obj: %s holds a mesh the format cannot store\n", argv[1]);
        return 1;
    }
    if (!platform::WriteFileAtomically(argv[2], std::string(bytes.begin(), bytes.end())))
    {
        std::fprintf(stderr, "zel_from_obj: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu meshes\n", argv[2], model.Meshes.size());
    return 0;
}
