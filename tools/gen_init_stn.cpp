// Writes "Init.stn": start size (0 x 0 keeps the framed 1280 x 720 window) and the first scene,
// the opening logos.
// Usage: gen_init_stn <run folder> [scene name] [width] [height]
// The scene is named with or without its ".scn" ("level2" or "level2.scn"); the file holds the bare
// name, since the game adds the extension.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{

void PutInt32(std::FILE* f, int32_t v)
{
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::string name = argc > 2 ? argv[2] : "logo";
    const std::string extension = ".scn";
    if (name.size() > extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.resize(name.size() - extension.size());
    int32_t width = argc > 3 ? std::atoi(argv[3]) : 0;
    int32_t height = argc > 4 ? std::atoi(argv[4]) : 0;
    std::string path = std::string(argv[1]) + "/Init.stn";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 1;
    PutInt32(f, width);
    PutInt32(f, height);
    PutInt32(f, 0);
    PutInt32(f, static_cast<int32_t>(name.size()));
    std::fwrite(name.data(), 1, name.size(), f);
    return std::fclose(f) == 0 ? 0 : 1;
}
