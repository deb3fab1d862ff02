/*
 * Decodes sound files to 16-bit samples and encodes float samples back to disk. The reader pulls
 * frames as floats in the file's own channel layout, then mixes and converts them into the
 * caller's buffer. Whole-file decoding runs that reader in chunks until the data ends, so Open
 * must succeed before Read delivers anything.
 */
#include "engine/platform/sound/SoundFile.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace platform
{

namespace
{

int16_t ToSample(float v)
{
    v = std::clamp(v, -1.0f, 1.0f);
    // Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767.
    return static_cast<int16_t>(std::lrintf(v * 32767.0f));
}

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

SoundFileReader::~SoundFileReader()
{
    Close();
}

SoundResult SoundFileReader::Open(const std::string& path, int maxChannels)
{
    // Closing first means a failed open leaves the reader closed with a zeroed format, not still
    // on the previous file.
    Close();
    // Tells a missing file from an undecodable one; a directory also counts as not found.
    if (!IsRegularFile(path))
        return SoundResult::FileNotFound;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return SoundResult::FileBad;
    if (info.channels <= 0 || info.samplerate <= 0 || info.frames <= 0)
    {
        sf_close(file);
        return SoundResult::FileBad;
    }
    file_ = file;
    fileChannels_ = info.channels;
    // The limit never adds channels: a mono file stays mono when two are allowed, and a limit of 0
    // counts as 1.
    format_.Channels = std::min(info.channels, std::clamp(maxChannels, 1, 2));
    format_.SampleRate = info.samplerate;
    format_.Frames = info.frames;
    return SoundResult::Ok;
}

void SoundFileReader::Close()
{
    if (file_)
        sf_close(static_cast<SNDFILE*>(file_));
    file_ = nullptr;
    fileChannels_ = 0;
    format_ = SoundFormat{};
}

int64_t SoundFileReader::Read(int16_t* out, int64_t frames)
{
    if (!file_ || frames <= 0)
        return 0;
    // Sized by the stored channels, not the delivered ones: 100 frames of a six-channel file need
    // 600 floats here, but at most 200 samples in out.
    scratch_.resize(static_cast<size_t>(frames) * fileChannels_);
    sf_count_t got = sf_readf_float(static_cast<SNDFILE*>(file_), scratch_.data(), frames);
    if (got <= 0)
        return 0;
    const int inCh = fileChannels_;
    const int outCh = format_.Channels;
    for (sf_count_t f = 0; f < got; ++f)
    {
        const float* in = &scratch_[static_cast<size_t>(f) * inCh];
        int16_t* o = out + f * outCh;
        if (outCh == 1)
        {
            float sum = 0.0f;
            for (int c = 0; c < inCh; ++c)
                sum += in[c];
            o[0] = ToSample(sum / static_cast<float>(inCh));
        }
        else
        {
            o[0] = ToSample(in[0]);
            o[1] = ToSample(inCh > 1 ? in[1] : in[0]);
        }
    }
    return got;
}

bool SoundFileReader::Seek(int64_t frame)
{
    if (!file_)
        return false;
    return sf_seek(static_cast<SNDFILE*>(file_), frame, SEEK_SET) >= 0;
}

SoundResult DecodeSoundFile(const std::string& path, int maxChannels, SoundFormat& format,
                            std::vector<int16_t>& samples)
{
    SoundFileReader reader;
    SoundResult r = reader.Open(path, maxChannels);
    if (r != SoundResult::Ok)
        return r;
    format = reader.Format();
    const int ch = format.Channels;
    samples.clear();
    // The header's frame count is only a hint for a damaged file: read until the data ends.
    const int64_t chunk = 16384;
    int64_t total = 0;
    for (;;)
    {
        // Read writes straight into the vector, so room for a full chunk is added before each
        // call. A file of 20000 frames takes two passes, 16384 and then 3616, and the short one
        // ends the loop.
        samples.resize(static_cast<size_t>(total + chunk) * ch);
        int64_t got = reader.Read(samples.data() + total * ch, chunk);
        total += got;
        if (got < chunk)
            break;
    }
    samples.resize(static_cast<size_t>(total) * ch);
    format.Frames = total;
    // Decoding that stops partway still returns Ok with the frames it got; only an empty result is
    // FileBad.
    return total > 0 ? SoundResult::Ok : SoundResult::FileBad;
}

bool WriteSoundFile(const std::string& path, SoundFileKind kind, int channels, int sampleRate,
                    const std::vector<float>& samples)
{
    if (channels <= 0 || sampleRate <= 0)
        return false;
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    switch (kind)
    {
    case SoundFileKind::Wav16: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
    case SoundFileKind::OggVorbis: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
    case SoundFileKind::Flac16: info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16; break;
    }
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    if (kind == SoundFileKind::OggVorbis)
    {
        double quality = 0.4;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    // Whole frames only: five samples in stereo write two frames and drop the last sample.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    // The close comes first in the test so that it runs even after a short write.
    return sf_close(file) == 0 && ok;
}

}  // namespace platform
