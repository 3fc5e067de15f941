#include "MusicLength.h"

#include "FramePicker.h"
#include "mp3/Mp3Decoder.h"
#include "mp3/Mp3Stream.h"
#include "MusicChunk.h"
#include "OggHeaders.h"
#include "platform/PlatformDevices.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <tremor/ivorbisfile.h>
#include <unistd.h>
#include <vector>

namespace {

// Output frames the picker makes of sourceFrames: frame j is taken while
// floor(j × sourceRate / outRate) is a source frame, so the count rounds up.
uint64_t pickedFrames(uint64_t sourceFrames, uint32_t sourceRate, uint32_t outRate, uint64_t cap) {
    uint64_t frames = FramePicker::outputFramesOf(sourceFrames, sourceRate, outRate, cap);
    // Products stay within 64 bits for any stream shorter than 2^40 frames.
    if (frames < cap && sourceFrames < (uint64_t{1} << 40) && frames * sourceRate < sourceFrames * outRate) ++frames;
    return frames;
}

// An Ogg page's checksum: CRC-32 of polynomial 0x04c11db7, unreflected,
// over the page with its own checksum field taken as zero.
uint32_t pageChecksum(const unsigned char* page, size_t length) {
    struct Table {
        uint32_t entries[256];
        Table() {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t r = i << 24;
                for (int bit = 0; bit < 8; ++bit) r = r & 0x80000000u ? (r << 1) ^ 0x04c11db7u : r << 1;
                entries[i] = r;
            }
        }
    };
    static const Table table;
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char byte = i >= 22 && i < 26 ? 0 : page[i];
        crc = (crc << 8) ^ table.entries[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

uint32_t little32(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

// The length of a whole, intact page at at (of available bytes), or 0.
size_t wholePage(const unsigned char* at, size_t available) {
    if (available < 27 || std::memcmp(at, "OggS", 4) != 0 || at[4] != 0) return 0;
    const size_t segments = at[26];
    if (available < 27 + segments) return 0;
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += at[27 + i];
    if (length > available || pageChecksum(at, length) != little32(at + 22)) return 0;
    return length;
}

// Whether the stream of file (size bytes; its first page's serial, its last
// page's granule last) holds a seam of a chain: a page of another stream, one
// that begins a stream again, or a granule below one before it (links that
// share a serial, two copies of a file concatenated). Pages are sampled at
// SeamSamples points of the file, a few kilobytes each, not walked: on the
// console's card a walk over every page reads the whole file. A link shorter
// than the samples' spacing between two that are not can hide only where the
// granules on both sides of it still rise.
bool holdsSeam(FILE* file, long size, uint32_t serial, uint64_t last) {
    constexpr int SeamSamples = 16;
    constexpr size_t SampleBytes = 16384;  // a whole page of the usual 4 to 8 KB begins and ends within
    constexpr uint64_t NoGranule = ~uint64_t{0};
    std::vector<unsigned char> sample(SampleBytes);
    uint64_t previous = 0;
    for (int k = 1; k < SeamSamples; ++k) {
        if (fseek(file, size / SeamSamples * k, SEEK_SET) != 0) return false;
        const size_t got = fread(sample.data(), 1, sample.size(), file);
        for (size_t at = 0; at + 27 <= got; ++at) {
            if (std::memcmp(sample.data() + at, "OggS", 4) != 0) continue;
            if (!wholePage(sample.data() + at, got - at)) continue;
            if (little32(sample.data() + at + 14) != serial || (sample[at + 5] & 2)) return true;
            uint64_t granule = 0;
            for (int i = 7; i >= 0; --i) granule = granule << 8 | sample[at + 6 + static_cast<size_t>(i)];
            if (granule != NoGranule) {
                if (granule < previous) return true;
                previous = granule;
            }
            break;
        }
    }
    return last < previous;
}

// A single-link Vorbis file as nearly every song is: the rate from the
// first page's identification header and the length from the granule of
// the last page, read from the file's two ends. False (sure of nothing)
// for anything else, a chained stream among them: the whole open decides,
// unless chained tells that a seam was found, which the open would miss.
bool plainOggLength(FILE* file, uint32_t& rate, uint64_t& frames, bool& chained) {
    unsigned char head[4096];
    const size_t got = fread(head, 1, sizeof head, file);
    const size_t first = wholePage(head, got);
    if (!first || !(head[5] & 2)) return false;  // a stream's first page begins it
    const size_t packet = 27 + head[26];
    if (first < packet + 16 || head[packet] != 1 || std::memcmp(head + packet + 1, "vorbis", 6) != 0) return false;
    const uint32_t serial = little32(head + 14);
    rate = little32(head + packet + 12);
    if (head[packet + 11] == 0 || rate == 0) return false;
    if (fseek(file, 0, SEEK_END) != 0) return false;
    const long size = ftell(file);
    if (size <= 0) return false;
    // The last page lies within its largest size (65 307 bytes) of the end;
    // it is nearly always within a few kilobytes, so those are read first.
    std::vector<unsigned char> tail;
    for (const size_t want : {size_t{8192}, size_t{65536 + 27}}) {
        tail.resize(want);
        const long from = size > static_cast<long>(want) ? size - static_cast<long>(want) : 0;
        if (fseek(file, from, SEEK_SET) != 0) return false;
        tail.resize(fread(tail.data(), 1, tail.size(), file));
        for (size_t at = tail.size(); at-- > 0;) {
            const size_t length = wholePage(tail.data() + at, tail.size() - at);
            if (!length) continue;
            // The last page must belong to the first one's stream (not every
            // encoder marks it as the stream's end; a truncated file ends early).
            if (little32(tail.data() + at + 14) != serial) return false;
            uint64_t granule = 0;
            for (int i = 7; i >= 0; --i) granule = granule << 8 | tail[at + 6 + static_cast<size_t>(i)];
            // -1 (no packet ends on the page) and every other negative granule say nothing sure.
            if (granule == 0 || granule > static_cast<uint64_t>(INT64_MAX)) return false;
            frames = granule;
            chained = holdsSeam(file, size, serial, granule);
            return !chained;
        }
        if (from == 0) break;  // the whole file was read
    }
    return false;
}

// Output frames of every link of an Ogg stream, each picked at its own rate
// as the decoder picks it; 0 when the stream cannot tell.
uint64_t oggFrames(const std::string& path, uint32_t outRate, uint64_t cap) {
    // A chain's links may share a serial, which hides their seams from the
    // headers at the file's ends and from the decoder's own seeking: where
    // the samples find a seam, only a decode tells its length.
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return 0;
    uint32_t plainRate = 0;
    uint64_t plainFrames = 0;
    bool chained = false;
    if (plainOggLength(file, plainRate, plainFrames, chained)) {
        fclose(file);
        return pickedFrames(plainFrames, plainRate, outRate, cap);
    }
    if (chained) {
        fclose(file);
        return 0;
    }
    rewind(file);
    OggVorbis_File stream;
    if (oggCommentsTooLarge(file) || ov_open(file, &stream, nullptr, 0) < 0) {
        fclose(file);
        return 0;
    }
    uint64_t frames = 0;
    const long links = ov_seekable(&stream) ? ov_streams(&stream) : 0;
    for (long link = 0; link < links; ++link) {
        const vorbis_info* info = ov_info(&stream, static_cast<int>(link));
        const ogg_int64_t total = ov_pcm_total(&stream, static_cast<int>(link));
        if (!info || info->channels <= 0 || info->rate <= 0 || total < 0) {
            frames = 0;
            break;
        }
        frames += pickedFrames(static_cast<uint64_t>(total), static_cast<uint32_t>(info->rate), outRate, cap);
    }
    ov_clear(&stream);
    return frames;
}

// Output frames of an MP3 file: the samples its leading Xing/LAME frame
// declares, or without one, those its frame headers promise. The decoder
// takes the declared count as a hint only; here, where only the length is
// wanted, it spares reading the whole file.
uint64_t mp3Frames(const std::string& path, uint32_t outRate, uint64_t cap) {
    const std::unique_ptr<Mp3Stream> mp3 = Mp3Stream::open(path);
    if (!mp3) return 0;
    uint64_t samples = mp3->declaredSamples();
    unsigned each = 0;
    if (samples == 0) {
        while (mp3->skip(each)) samples += each;
    }
    return pickedFrames(samples, static_cast<uint32_t>(mp3->rate()), outRate, cap);
}

}  // namespace

double probeMusicMs(const std::string& path) {
    int outRate = 0, outChannels = 0;
    if (!devices().querySpec(&outRate, &outChannels) || outRate <= 0 || outChannels <= 0) return -1;
    const uint64_t cap = static_cast<uint64_t>(MaxMusicSeconds) * static_cast<uint64_t>(outRate);
    const uint64_t frames = isMp3Path(path) ? mp3Frames(path, static_cast<uint32_t>(outRate), cap)
                                            : oggFrames(path, static_cast<uint32_t>(outRate), cap);
    // At the cap the decoder refuses the song; an empty stream it refuses too.
    if (frames == 0 || frames >= cap) return -1;
    return static_cast<double>(frames) * 1000.0 / outRate;
}
