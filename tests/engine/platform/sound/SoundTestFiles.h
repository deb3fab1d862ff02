#pragma once
// Sound files made on the spot for the sound tests, in a folder of their own that goes with the
// fixture.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/sound/SoundFile.h"

namespace soundtest
{

class TempSoundFolder
{
public:
    TempSoundFolder()
    {
        path_ = std::filesystem::temp_directory_path() / ("qw_sound_" + std::to_string(::getpid()) + "_" +
                                                          std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~TempSoundFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // A tone of the given length; stereo files carry it on the left side only when leftOnly.
    std::string Tone(const std::string& name, double seconds, int channels = 1, double freq = 440.0,
                     platform::SoundFileKind kind = platform::SoundFileKind::Wav16, bool leftOnly = false) const
    {
        const int rate = 44100;
        const int frames = static_cast<int>(seconds * rate);
        std::vector<float> samples(static_cast<size_t>(frames) * channels);
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < channels; ++c)
                samples[static_cast<size_t>(i) * channels + c] =
                    (leftOnly && c > 0) ? 0.0f : static_cast<float>(0.5 * std::sin(6.283185307 * freq * i / rate));
        const std::string p = File(name);
        platform::WriteSoundFile(p, kind, channels, rate, samples);
        return p;
    }

    std::string Garbage(const std::string& name) const
    {
        const std::string p = File(name);
        std::FILE* f = std::fopen(p.c_str(), "wb");
        const char text[] = "RIFF\x10\0\0\0WAVEthis is not a sound file at all";
        std::fwrite(text, 1, sizeof text, f);
        std::fclose(f);
        return p;
    }

private:
    std::filesystem::path path_;
    static inline int counter_ = 0;
};

}  // namespace soundtest
