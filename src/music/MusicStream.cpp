#include "MusicStream.h"

#include "FramePicker.h"
#include "mp3/Mp3Decoder.h"
#include "mp3/Mp3Stream.h"
#include "MusicChunk.h"
#include "OggHeaders.h"
#include "SampleBuffer.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <tremor/ivorbisfile.h>
#include <vector>

namespace {

// Consecutive decoding errors after which a damaged stream counts as ended.
constexpr int MaxConsecutiveErrors = 64;
// The most of a comment the console shows.
constexpr size_t MaxLoggedCommentBytes = 1024;

void logStreamInfo(OggVorbis_File& stream, const vorbis_info* info, ogg_int64_t total) {
    const vorbis_comment* comments = ov_comment(&stream, -1);
    if (comments) {
        // At most a kilobyte of each: a comment can run to a megabyte.
        for (int i = 0; i < comments->comments; ++i) {
            const size_t length = static_cast<size_t>(std::max(comments->comment_lengths[i], 0));
            log(std::string(comments->user_comments[i], std::min<size_t>(length, MaxLoggedCommentBytes)) + "\n");
        }
    }
    logf("\nBitstream is %d channel, %ldHz\n", info->channels, static_cast<long>(info->rate));
    logf("\nDecoded length: %ld samples\n", static_cast<long>(total));
    logf("Encoded by: %s\n\n", comments && comments->vendor ? comments->vendor : "");
}

// A stream rate the picker takes: above 0 and within 32 bits (long is
// 32 bits on the handheld, 64 on the desktop).
bool isUsableRate(long rate) { return rate > 0 && static_cast<unsigned long long>(rate) <= UINT32_MAX; }

}  // namespace

// The open file and where its decoding stands: an Ogg Vorbis stream or an
// MP3 one, either feeding the same kind of picker and buffer.
struct MusicStream::Source {
    ~Source() {
        if (oggOpen) ov_clear(&ogg);
    }

    std::unique_ptr<SampleBuffer> samples;  // made once the mixer's format is known
    std::unique_ptr<FramePicker> picker;

    // Ogg Vorbis: a chained stream may change its rate or channels from one
    // link to the next, so the picker follows the link's format.
    OggVorbis_File ogg{};
    bool oggOpen = false;
    std::vector<int16_t> scratch;  // one second of output audio
    // The format of the picker's link, copied: the stream may free or reuse a
    // link's vorbis_info as it moves on, so no pointer to it is kept.
    long formatRate = 0;
    int formatChannels = 0;
    int errors = 0;
    int section = 0;

    // A decoded block the ring had no room for yet (scratch or frame),
    // picked on from where the picker stands once the mixer has played more.
    bool pending = false;
    size_t pendingFrames = 0;

    // MP3.
    std::unique_ptr<Mp3Stream> mp3;
    std::vector<int16_t> frame;
    uint64_t decoded = 0;  // source samples per channel
};

MusicStream::MusicStream(const std::string& path, int outRate, int outChannels, uint32_t ringMs, PracticeRate rate,
                         std::unique_ptr<Source> opened)
    : filePath(path), outRate(outRate), rate(rate), source(std::move(opened)) {
    // The longest music in output frames: slower, the same music lasts longer.
    const uint64_t maxFrames = static_cast<uint64_t>(MaxMusicSeconds) * static_cast<uint64_t>(outRate) * 100 /
                               static_cast<uint64_t>(rate.percent());
    if (ringMs > 0) {
        source->samples.reset(new SampleBuffer(outChannels, maxFrames, static_cast<uint32_t>(framesIn(ringMs))));
    } else {
        source->samples.reset(new SampleBuffer(outChannels, maxFrames));
    }
}

MusicStream::~MusicStream() = default;

std::unique_ptr<MusicStream> MusicStream::open(const std::string& path, uint32_t ringMs, PracticeRate rate) {
    int outRate = 0;
    int outChannels = 0;
    if (isMp3Path(path)) {
        if (!devices().querySpec(&outRate, &outChannels) || outRate <= 0 || outChannels <= 0) return nullptr;
        std::unique_ptr<Mp3Stream> mp3 = Mp3Stream::open(path);
        if (!mp3) return nullptr;
        std::unique_ptr<Source> opened(new Source);
        opened->mp3 = std::move(mp3);
        std::unique_ptr<MusicStream> stream(new MusicStream(path, outRate, outChannels, ringMs, rate, std::move(opened)));
        Source& s = *stream->source;
        const Mp3Stream* mp3Stream = s.mp3.get();
        logf("\nBitstream is %d channel, %ldHz\n", mp3Stream->channels(), mp3Stream->rate());
        const auto sourceRate = static_cast<uint32_t>(mp3Stream->rate());
        // The info frame's length only sizes the first allocation.
        stream->announced = FramePicker::outputFramesOf(mp3Stream->declaredSamples(), sourceRate,
                                                        static_cast<uint32_t>(outRate), UINT64_MAX);
        s.samples->reserve(stream->announced);
        s.picker.reset(
            new FramePicker(sourceRate, mp3Stream->channels(), static_cast<uint32_t>(outRate), outChannels, rate));
        return stream;
    }
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    if (oggCommentsTooLarge(file)) {
        log(commentsTooLargeLine(path) + "\n");
        fclose(file);
        return nullptr;
    }
    // The decoder's state stays where it was opened: it points into itself.
    std::unique_ptr<Source> opened(new Source);
    if (ov_open(file, &opened->ogg, nullptr, 0) < 0) {
        fclose(file);
        return nullptr;
    }
    opened->oggOpen = true;
    const vorbis_info* info = ov_info(&opened->ogg, -1);
    const ogg_int64_t total = ov_pcm_total(&opened->ogg, -1);
    if (!info) return nullptr;
    logStreamInfo(opened->ogg, info, total);
    if (!devices().querySpec(&outRate, &outChannels) || outRate <= 0 || outChannels <= 0 ||
        !isUsableRate(info->rate) || info->channels <= 0) {
        return nullptr;
    }
    std::unique_ptr<MusicStream> stream(new MusicStream(path, outRate, outChannels, ringMs, rate, std::move(opened)));
    Source& s = *stream->source;
    const uint64_t maxFrames = static_cast<uint64_t>(MaxMusicSeconds) * static_cast<uint64_t>(outRate);
    // The declared length only sizes the first allocation: a forged one
    // neither cuts the song short nor makes it longer.
    stream->announced =
        total > 0 ? FramePicker::outputFramesOf(static_cast<uint64_t>(total), static_cast<uint32_t>(info->rate),
                                                static_cast<uint32_t>(outRate), maxFrames)
                  : 0;
    s.samples->reserve(stream->announced);
    s.scratch.resize(static_cast<size_t>(outChannels) * static_cast<size_t>(outRate));
    return stream;
}

void MusicStream::pickBlock(const int16_t* block, size_t frames) {
    Source& s = *source;
    s.pending = false;
    if (s.picker->append(block, frames, *s.samples)) return;
    if (s.samples->isRing() && !s.samples->full() && s.samples->waiting()) {
        s.pending = true;
        s.pendingFrames = frames;
    } else {
        state = State::Stopped;
    }
}

void MusicStream::step() {
    Source& s = *source;
    const uint64_t before = s.samples->frames();
    if (s.pending) {
        pickBlock(s.mp3 ? s.frame.data() : s.scratch.data(), s.pendingFrames);
    } else if (s.mp3) {
        const bool more = s.mp3->read(s.frame);
        if (more) {
            const size_t count = s.frame.size() / static_cast<size_t>(s.mp3->channels());
            s.decoded += count;
            pickBlock(s.frame.data(), count);
        } else {
            state = State::Whole;
            // The info frame's count holds the encoder's padding: a whole file gives at least as many.
            damage = s.decoded < s.mp3->declaredSamples();
        }
        if (!more || state == State::Stopped) {
            logf("\nDecoded length: %ld samples\n", static_cast<long>(s.decoded));
            logf("Encoded by: %s\n\n", s.mp3->encoder().c_str());
        }
    } else {
        stepOgg();
    }
    const uint64_t made = s.samples->frames() - before;
    if (made > 0) devices().noteDecoded(static_cast<uint32_t>(made), outRate);
}

void MusicStream::stepOgg() {
    Source& s = *source;
    const long n = ov_read(&s.ogg, reinterpret_cast<char*>(s.scratch.data()),
                           static_cast<int>(s.scratch.size() * sizeof(int16_t)), &s.section);
    if (n == 0) {
        state = State::Whole;
        // A whole stream is read to the file's last byte; a cut one leaves
        // its last page unread, as a page cut short is never taken.
        damage = damage || (s.ogg.seekable && s.ogg.offset < s.ogg.end);
        return;
    }
    if (n < 0) {
        // A gap in the stream: decode on, unless the stream is damaged for good.
        damage = true;
        if (++s.errors >= MaxConsecutiveErrors) state = State::Whole;
        return;
    }
    s.errors = 0;
    const vorbis_info* info = ov_info(&s.ogg, s.section);
    if (!info || info->channels <= 0 || !isUsableRate(info->rate)) return;
    if (!s.picker || info->rate != s.formatRate || info->channels != s.formatChannels) {
        s.picker.reset(new FramePicker(static_cast<uint32_t>(info->rate), info->channels,
                                       static_cast<uint32_t>(outRate), s.samples->channels(), rate));
        s.formatRate = info->rate;
        s.formatChannels = info->channels;
    }
    pickBlock(s.scratch.data(), static_cast<size_t>(n) / (sizeof(int16_t) * info->channels));
}

void MusicStream::decode(uint64_t frames) {
    const uint64_t target = source->samples->frames() + frames;
    while (!finished() && source->samples->frames() < target) {
        step();
        if (source->pending) break;  // the ring is full until the mixer plays on
    }
    if (finished() && shared) sampleFeed.complete.store(true, std::memory_order_release);
}

void MusicStream::decodeAll() {
    while (!finished()) {
        step();
        if (source->pending) break;
    }
    if (finished() && shared) sampleFeed.complete.store(true, std::memory_order_release);
}

uint64_t MusicStream::frames() const { return source->samples->frames(); }

bool MusicStream::atLimit() const { return source->samples->full(); }

SampleFeed& MusicStream::feed() {
    if (!shared) {
        source->samples->share(&sampleFeed);
        sampleFeed.volume.store(MusicChunkVolume);
        sampleFeed.complete.store(finished(), std::memory_order_release);
        shared = true;
    }
    return sampleFeed;
}

bool MusicStream::keep(Mix_Chunk& chunk) {
    freeMusicChunk(chunk);
    SampleBuffer& samples = *source->samples;
    if (state != State::Whole) {
        log((samples.full() ? "music longer than 20 minutes:" : "not enough memory for the music:") + filePath +
            "\n");
        return false;
    }
    if (samples.frames() == 0) {
        log("no sound in the music file:" + filePath + "\n");
        return false;
    }
    uint64_t bytes = 0;
    chunk.abuf = reinterpret_cast<Uint8*>(samples.release(bytes));
    chunk.alen = static_cast<Uint32>(bytes);
    chunk.allocated = 0;
    chunk.volume = MusicChunkVolume;
    return true;
}
