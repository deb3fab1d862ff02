// libFuzzer entry point for the DDS reader. A file it accepts must describe itself consistently,
// decode to RGBA8 of the same shape, and survive being written and read again unchanged.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/platform/assets/DdsFile.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DdsImage image;
    if (ReadDds(std::span<const uint8_t>(data, size), image) != DdsError::None)
    {
        if (!image.Data.empty() || !image.Subresources.empty() || image.Width != 0)
            std::abort();
        return 0;
    }
    const size_t faces = image.Cube ? 6 : 1;
    if (image.Width <= 0 || image.Height <= 0 || image.MipLevels <= 0 ||
        image.Subresources.size() != faces * size_t(image.MipLevels))
        std::abort();
    for (const DdsImage::Subresource& s : image.Subresources)
        if (s.Offset + s.Size > image.Data.size() || s.Width <= 0 || s.Height <= 0)
            std::abort();

    // BC6H and BC7 are left to the device's decoder, and the writer knows BC1 to BC3 only.
    if (!DdsCanDecode(image.Format))
        return DecodeDdsBlocks(image).Data == image.Data ? 0 : (std::abort(), 0);
    DdsImage rgba = DecodeDdsBlocks(image);
    if (rgba.Format != DdsFormat::RGBA8 || rgba.Subresources.size() != image.Subresources.size() ||
        rgba.Data.size() != [&] {
            size_t total = 0;
            for (const DdsImage::Subresource& s : image.Subresources)
                total += size_t(s.Width) * s.Height * 4;
            return total;
        }())
        std::abort();

    if (image.Format == DdsFormat::BC4 || image.Format == DdsFormat::BC5)
        return 0;
    std::vector<uint8_t> written;
    DdsImage again;
    if (!WriteDds(image, written) || ReadDds(written, again) != DdsError::None || again.Data != image.Data ||
        again.Format != image.Format || again.Cube != image.Cube || again.MipLevels != image.MipLevels)
        std::abort();
    return 0;
}
