#include "MusicDecoder.h"

#include "SongInfo.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tremor/ivorbisfile.h>
#include <vector>

namespace {

// Consecutive decoding errors after which a damaged stream counts as ended.
constexpr int MaxConsecutiveErrors = 64;

// Picks output frames from source frames: output frame j is source frame
// floor(j * sourceRate / outputRate), counted across the whole stream.
class Resampler {
public:
    Resampler(uint8_t* out, uint64_t outFrames, int outChannels, int sourceChannels,
              uint64_t sourceRate, uint64_t outputRate)
        : out(out), outFrames(outFrames), outChannels(outChannels),
          sourceChannels(sourceChannels), sourceRate(sourceRate), outputRate(outputRate) {}

    // Takes decoded bytes, which may end inside a frame.
    void feed(const uint8_t* bytes, size_t length) {
        const size_t frameBytes = static_cast<size_t>(sourceChannels) * 2;
        if (!pending.empty()) {
            const size_t take = std::min(length, frameBytes - pending.size());
            pending.insert(pending.end(), bytes, bytes + take);
            bytes += take;
            length -= take;
            if (pending.size() < frameBytes) return;
            frames(pending.data(), 1);
            pending.clear();
        }
        const size_t whole = length / frameBytes;
        frames(bytes, whole);
        pending.assign(bytes + whole * frameBytes, bytes + length);
    }

private:
    void frames(const uint8_t* samples, uint64_t count) {
        const size_t frameBytes = static_cast<size_t>(sourceChannels) * 2;
        const uint64_t end = sourceFrame + count;
        while (written < outFrames && nextSource < end) {
            const uint8_t* frame = samples + (nextSource - sourceFrame) * frameBytes;
            for (int c = 0; c < outChannels; ++c) {
                const int from = std::min(c, sourceChannels - 1);
                std::memcpy(out + (written * outChannels + c) * 2, frame + from * 2, 2);
            }
            ++written;
            nextSource = written * sourceRate / outputRate;
        }
        sourceFrame = end;
    }

    uint8_t* out;
    uint64_t outFrames;
    int outChannels;
    int sourceChannels;
    uint64_t sourceRate;
    uint64_t outputRate;
    uint64_t written = 0;
    uint64_t nextSource = 0;
    uint64_t sourceFrame = 0;
    std::vector<uint8_t> pending;
};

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

}  // namespace

void freeMusic(SongInfo& song) {
    std::free(song.music.abuf);
    song.music.abuf = nullptr;
    song.music.alen = 0;
}

bool hasMusic(const SongInfo& song) { return song.music.abuf != nullptr; }

bool decodeMusic(SongInfo& song) {
    freeMusic(song);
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
        total < 0 || info->rate <= 0 || info->channels <= 0) {
        ov_clear(&stream);
        return false;
    }
    const unsigned __int128 outFrames =
        static_cast<unsigned __int128>(total) * outRate / static_cast<uint64_t>(info->rate);
    const unsigned __int128 bytes = outFrames * outChannels * 2;
    if (bytes > MaxDecodedBytes) {
        ov_clear(&stream);
        return false;
    }
    auto* buffer = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes) + 1, 1));
    if (!buffer) {
        ov_clear(&stream);
        return false;
    }
    song.music.allocated = 0;
    song.music.abuf = buffer;
    song.music.alen = static_cast<Uint32>(bytes);
    song.music.volume = MusicChunkVolume;

    // Decoded one second of output audio at a time.
    std::vector<char> scratch(static_cast<size_t>(outChannels) * outRate * 2);
    Resampler resampler(buffer, static_cast<uint64_t>(outFrames), outChannels, info->channels,
                        static_cast<uint64_t>(info->rate), static_cast<uint64_t>(outRate));
    int errors = 0;
    int section = 0;
    while (true) {
        const long n = ov_read(&stream, scratch.data(), static_cast<int>(scratch.size()), &section);
        if (n == 0) break;
        if (n < 0) {
            // A gap in the stream: decode on, unless the stream is damaged for good.
            if (++errors >= MaxConsecutiveErrors) break;
            continue;
        }
        errors = 0;
        resampler.feed(reinterpret_cast<const uint8_t*>(scratch.data()), static_cast<size_t>(n));
    }
    ov_clear(&stream);
    return true;
}
