#include "MusicDecoder.h"

#include "FramePicker.h"
#include "Mp3Decoder.h"
#include "SampleBuffer.h"
#include "SongInfo.h"
#include "platform/Platform.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tremor/ivorbisfile.h>
#include <vector>

namespace {

// Consecutive decoding errors after which a damaged stream counts as ended.
constexpr int MaxConsecutiveErrors = 64;

void logStreamInfo(OggVorbis_File& stream, const vorbis_info* info, ogg_int64_t total) {
    const vorbis_comment* comments = ov_comment(&stream, -1);
    if (comments) {
        for (int i = 0; i < comments->comments; ++i) {
            log(std::string(comments->user_comments[i], comments->comment_lengths[i]) + "\n");
        }
    }
    logf("\nBitstream is %d channel, %ldHz\n", info->channels, static_cast<long>(info->rate));
    logf("\nDecoded length: %ld samples\n", static_cast<long>(total));
    logf("Encoded by: %s\n\n", comments && comments->vendor ? comments->vendor : "");
}

// A stream rate the picker takes: above 0 and within 32 bits (long is
// 32 bits on the handheld, 64 on the desktop).
bool isUsableRate(long rate) { return rate > 0 && static_cast<unsigned long long>(rate) <= UINT32_MAX; }

// Picks every link of the stream into samples; false when the output would
// pass its limit or memory ran short.
bool decodeStream(OggVorbis_File& stream, SampleBuffer& samples, uint32_t outRate) {
    // Decoded one second of output audio at a time.
    std::vector<int16_t> scratch(static_cast<size_t>(samples.channels()) * outRate);
    const vorbis_info* format = nullptr;
    std::unique_ptr<FramePicker> picker;
    int errors = 0;
    int section = 0;
    while (true) {
        const long n = ov_read(&stream, reinterpret_cast<char*>(scratch.data()),
                               static_cast<int>(scratch.size() * sizeof(int16_t)), &section);
        if (n == 0) return true;
        if (n < 0) {
            // A gap in the stream: decode on, unless the stream is damaged for good.
            if (++errors >= MaxConsecutiveErrors) return true;
            continue;
        }
        errors = 0;
        const vorbis_info* info = ov_info(&stream, section);
        if (!info || info->channels <= 0 || !isUsableRate(info->rate)) continue;
        // A chained stream may change its rate or channels from one link to the next.
        if (!format || info->rate != format->rate || info->channels != format->channels) {
            picker.reset(new FramePicker(static_cast<uint32_t>(info->rate), info->channels, outRate,
                                         samples.channels()));
            format = info;
        }
        const size_t frames = static_cast<size_t>(n) / (sizeof(int16_t) * info->channels);
        if (!picker->append(scratch.data(), frames, samples)) return false;
    }
}

// Hands what was decoded to song's music chunk; false, with a console line,
// when decoding stopped at the limit or for memory, or found no sample.
bool keepMusic(SongInfo& song, SampleBuffer& samples, bool whole) {
    if (!whole) {
        log((samples.full() ? "music longer than 20 minutes:" : "not enough memory for the music:") +
            song.musicPath + "\n");
        return false;
    }
    if (samples.frames() == 0) {
        log("no sound in the music file:" + song.musicPath + "\n");
        return false;
    }
    uint64_t bytes = 0;
    song.music.abuf = reinterpret_cast<Uint8*>(samples.release(bytes));
    song.music.alen = static_cast<Uint32>(bytes);
    song.music.allocated = 0;
    song.music.volume = MusicChunkVolume;
    return true;
}

// An MP3 song, under the same limit and into the same chunk as an Ogg one.
bool decodeMp3Music(SongInfo& song) {
    int outRate = 0;
    int outChannels = 0;
    if (!devices().querySpec(&outRate, &outChannels) || outRate <= 0 || outChannels <= 0) return false;
    SampleBuffer samples(outChannels, static_cast<uint64_t>(MaxMusicSeconds) * static_cast<uint64_t>(outRate));
    const StreamDecode result = decodeMp3(song.musicPath, samples, static_cast<uint32_t>(outRate));
    if (result == StreamDecode::Unreadable) return false;
    return keepMusic(song, samples, result == StreamDecode::Whole);
}

}  // namespace

void freeMusic(SongInfo& song) {
    std::free(song.music.abuf);
    song.music.abuf = nullptr;
    song.music.alen = 0;
}

bool hasMusic(const SongInfo& song) { return song.music.abuf != nullptr; }

bool decodeMusic(SongInfo& song) {
    freeMusic(song);
    if (isMp3Path(song.musicPath)) return decodeMp3Music(song);
    FILE* file = fopen(song.musicPath.c_str(), "rb");
    if (!file) return false;
    OggVorbis_File stream;
    if (ov_open(file, &stream, nullptr, 0) < 0) {
        fclose(file);
        return false;
    }
    const vorbis_info* info = ov_info(&stream, -1);
    const ogg_int64_t total = ov_pcm_total(&stream, -1);
    if (!info) {
        ov_clear(&stream);
        return false;
    }
    logStreamInfo(stream, info, total);
    int outRate = 0;
    int outChannels = 0;
    if (!devices().querySpec(&outRate, &outChannels) || outRate <= 0 || outChannels <= 0 ||
        !isUsableRate(info->rate) || info->channels <= 0) {
        ov_clear(&stream);
        return false;
    }
    const uint64_t maxFrames = static_cast<uint64_t>(MaxMusicSeconds) * static_cast<uint64_t>(outRate);
    SampleBuffer samples(outChannels, maxFrames);
    // The declared length only sizes the first allocation: a forged one
    // neither cuts the song short nor makes it longer.
    const uint64_t declared =
        total > 0 ? FramePicker::outputFramesOf(static_cast<uint64_t>(total), static_cast<uint32_t>(info->rate),
                                                static_cast<uint32_t>(outRate), maxFrames)
                  : 0;
    samples.reserve(declared);
    const bool whole = decodeStream(stream, samples, static_cast<uint32_t>(outRate));
    ov_clear(&stream);
    return keepMusic(song, samples, whole);
}
