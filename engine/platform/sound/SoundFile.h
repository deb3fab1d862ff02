#pragma once
// Reading and writing sound files (WAV, OGG Vorbis, FLAC, MP3 and the rest libsndfile reads).
// Samples are 16-bit signed and interleaved, with at most the channels the caller allows: a file
// with more keeps its first two, or is averaged down to one.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/sound/SoundLibrary.h"

namespace platform
{

struct SoundFormat
{
    int Channels = 0;    // as delivered (1 or 2), not necessarily as stored
    int SampleRate = 0;
    int64_t Frames = 0;  // as the file's header says
};

class SoundFileReader
{
public:
    SoundFileReader() = default;
    ~SoundFileReader();
    SoundFileReader(const SoundFileReader&) = delete;
    SoundFileReader& operator=(const SoundFileReader&) = delete;

    // path is a path on disk (already resolved). maxChannels is 1 or 2.
    // FileNotFound when there is no file, FileBad when it cannot be decoded or holds no sound.
    SoundResult Open(const std::string& path, int maxChannels);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    const SoundFormat& Format() const { return format_; }

    // Up to frames frames into out (frames x channels samples); the number read, 0 at the end or on
    // a read error.
    int64_t Read(int16_t* out, int64_t frames);
    bool Seek(int64_t frame);

private:
    void* file_ = nullptr;  // SNDFILE*
    int fileChannels_ = 0;
    SoundFormat format_;
    std::vector<float> scratch_;
};

// The whole file decoded. Frames in the result is the count actually decoded.
SoundResult DecodeSoundFile(const std::string& path, int maxChannels, SoundFormat& format,
                            std::vector<int16_t>& samples);

enum class SoundFileKind
{
    Wav16,      // 16-bit PCM WAV
    OggVorbis,  // Vorbis in an OGG container
    Flac16,
};

// Writes interleaved float samples in -1..1. False when the file cannot be written.
bool WriteSoundFile(const std::string& path, SoundFileKind kind, int channels, int sampleRate,
                    const std::vector<float>& samples);

}  // namespace platform
