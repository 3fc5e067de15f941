#include "Mp3Stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mad.h>

namespace {

// Bytes read from the file at a time.
constexpr size_t ReadBlockBytes = 64 * 1024;
// Consecutive undecodable frames after which a damaged stream counts as ended.
constexpr int MaxConsecutiveErrors = 4096;

// libmad's 28-bit fraction rounded and clipped to 16 bits.
int16_t toSample(mad_fixed_t value) {
    value += 1L << (MAD_F_FRACBITS - 16);
    value = std::clamp<mad_fixed_t>(value, -MAD_F_ONE, MAD_F_ONE - 1);
    return static_cast<int16_t>(value >> (MAD_F_FRACBITS + 1 - 16));
}

// Length of an ID3v2 tag (header, body and footer) starting at bytes, or 0.
size_t id3v2Length(const unsigned char* bytes, size_t available) {
    if (available < 10 || memcmp(bytes, "ID3", 3) != 0 || bytes[3] == 0xff || bytes[4] == 0xff) return 0;
    for (int i = 6; i < 10; ++i) {
        if (bytes[i] & 0x80) return 0;  // sizes are "synchsafe": seven bits a byte
    }
    const size_t body =
        (size_t{bytes[6]} << 21) | (size_t{bytes[7]} << 14) | (size_t{bytes[8]} << 7) | bytes[9];
    const bool footer = bytes[5] & 0x10;
    return 10 + body + (footer ? 10 : 0);
}

// Where a Xing or LAME info tag stands in a layer III frame: after the
// header, its CRC and the side information.
size_t infoTagOffset(const mad_header& header) {
    const bool mpeg1 = !(header.flags & MAD_FLAG_LSF_EXT);
    const bool mono = header.mode == MAD_MODE_SINGLE_CHANNEL;
    const size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return 4 + ((header.flags & MAD_FLAG_PROTECTION) ? 2 : 0) + sideInfo;
}

}  // namespace

struct Mp3Stream::Decoder {
    Decoder() {
        mad_stream_init(&stream);
        mad_frame_init(&frame);
        mad_synth_init(&synth);
    }
    ~Decoder() {
        mad_synth_finish(&synth);
        mad_frame_finish(&frame);
        mad_stream_finish(&stream);
    }
    mad_stream stream;
    mad_frame frame;
    mad_synth synth;
};

Mp3Stream::Mp3Stream(FILE* file) : file(file), decoder(std::make_unique<Decoder>()) {}

Mp3Stream::~Mp3Stream() {
    decoder.reset();
    fclose(file);
}

std::unique_ptr<Mp3Stream> Mp3Stream::open(const std::string& path) {
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    std::unique_ptr<Mp3Stream> mp3(new Mp3Stream(file));
    if (!mp3->nextHeader()) return nullptr;
    const mad_header& header = mp3->decoder->frame.header;
    if (header.layer != MAD_LAYER_III && header.layer != MAD_LAYER_II && header.layer != MAD_LAYER_I)
        return nullptr;
    mp3->channelCount = MAD_NCHANNELS(&header);
    mp3->sampleRate = static_cast<long>(header.samplerate);
    // A leading frame that carries the stream's length instead of sound.
    mad_stream& stream = mp3->decoder->stream;
    const size_t frameBytes = static_cast<size_t>(stream.next_frame - stream.this_frame);
    const size_t at = header.layer == MAD_LAYER_III ? infoTagOffset(header) : frameBytes;
    if (at + 4 <= frameBytes &&
        (memcmp(stream.this_frame + at, "Xing", 4) == 0 || memcmp(stream.this_frame + at, "Info", 4) == 0)) {
        // Flag 1: a big-endian count of the audio frames follows the flags.
        const unsigned char* tag = stream.this_frame + at;
        if (at + 12 <= frameBytes && (tag[7] & 1)) {
            const uint64_t frames =
                (uint64_t{tag[8]} << 24) | (uint64_t{tag[9]} << 16) | (uint64_t{tag[10]} << 8) | tag[11];
            const uint64_t perFrame = header.layer == MAD_LAYER_I ? 384
                                      : header.layer == MAD_LAYER_II || !(header.flags & MAD_FLAG_LSF_EXT)
                                          ? 1152
                                          : 576;
            mp3->declared = frames * perFrame;
        }
        // The LAME extension begins 120 bytes after the tag with its 9-character version.
        const size_t lame = at + 120;
        if (lame + 9 <= frameBytes && memcmp(stream.this_frame + lame, "LAME", 4) == 0) {
            mp3->encoderName.assign(reinterpret_cast<const char*>(stream.this_frame + lame), 9);
        }
        mp3->infoOffset = mp3->frameOffset();
        mp3->infoSamples = mp3->frameSamples();
        mp3->headerPending = false;  // the frame is skipped: stream already points past it
    }
    return mp3;
}

// Moves the unread bytes to the front and appends the next block of the
// file; at its end, libmad's guard of zero bytes. False when nothing new came.
bool Mp3Stream::fill() {
    mad_stream& stream = decoder->stream;
    if (endOfFile) return false;
    size_t kept = 0;
    if (stream.next_frame) {
        kept = static_cast<size_t>(buffer.data() + buffer.size() - stream.next_frame);
        bufferStart += static_cast<uint64_t>(stream.next_frame - buffer.data());
        memmove(buffer.data(), stream.next_frame, kept);
    }
    buffer.resize(kept + ReadBlockBytes);
    const size_t got = fread(buffer.data() + kept, 1, ReadBlockBytes, file);
    buffer.resize(kept + got);
    if (got < ReadBlockBytes) {
        endOfFile = true;
        buffer.insert(buffer.end(), MAD_BUFFER_GUARD, 0);
    }
    mad_stream_buffer(&stream, buffer.data(), buffer.size());
    return got > 0 || endOfFile;
}

// An ID3v2 tag (anywhere) or ID3v1 tag (at the end) where a frame should
// start is skipped whole, so that no byte of it is taken for a frame; libmad
// carries a skip that reaches past the bytes in memory into the next block.
void Mp3Stream::skipTags() {
    mad_stream& stream = decoder->stream;
    const unsigned char* at = stream.this_frame;
    const size_t available = static_cast<size_t>(stream.bufend - at);
    size_t skip = id3v2Length(at, available);
    if (!skip && available >= 3 && memcmp(at, "TAG", 3) == 0) skip = 128;
    if (skip) mad_stream_skip(&stream, skip);
}

// Decodes the next frame's header; false at the end of the stream. Every
// failed attempt moves on by at least one byte, so a damaged file ends.
bool Mp3Stream::nextHeader() {
    mad_stream& stream = decoder->stream;
    if (!stream.buffer) {
        if (!fill()) return false;
        skipTags();  // libmad would search a leading tag for a frame
    }
    while (true) {
        if (mad_header_decode(&decoder->frame.header, &stream) == 0) {
            headerPending = true;
            return true;
        }
        if (stream.error == MAD_ERROR_BUFLEN) {
            if (!fill()) return false;
            continue;
        }
        if (!MAD_RECOVERABLE(stream.error)) return false;
        if (stream.error == MAD_ERROR_LOSTSYNC) skipTags();
    }
}

bool Mp3Stream::nextFrame() { return headerPending || nextHeader(); }

uint64_t Mp3Stream::frameOffset() const {
    return bufferStart + static_cast<uint64_t>(decoder->stream.this_frame - buffer.data());
}

unsigned Mp3Stream::reservoirBytes() const {
    const mad_header& header = decoder->frame.header;
    if (header.layer != MAD_LAYER_III) return 0;
    // main_data_begin opens the side information: 9 bits in MPEG-1, 8 in MPEG-2.
    const unsigned char* side = decoder->stream.this_frame + 4 + ((header.flags & MAD_FLAG_PROTECTION) ? 2 : 0);
    if (side + 2 > decoder->stream.bufend) return 0;
    if (header.flags & MAD_FLAG_LSF_EXT) return side[0];
    return (unsigned{side[0]} << 1) | (side[1] >> 7);
}

unsigned Mp3Stream::soundDataBytes() const {
    const mad_header& header = decoder->frame.header;
    if (header.layer != MAD_LAYER_III) return 0;
    const size_t frame = static_cast<size_t>(decoder->stream.next_frame - decoder->stream.this_frame);
    const size_t taken = infoTagOffset(header);
    return frame > taken ? static_cast<unsigned>(frame - taken) : 0;
}

unsigned Mp3Stream::frameSamples() const { return 32 * MAD_NSBSAMPLES(&decoder->frame.header); }

bool Mp3Stream::read(std::vector<int16_t>& pcm) {
    int errors = 0;
    while (true) {
        if (!headerPending && !nextHeader()) return false;
        headerPending = false;
        mad_frame& frame = decoder->frame;
        const bool sameFormat = MAD_NCHANNELS(&frame.header) == channelCount &&
                                static_cast<long>(frame.header.samplerate) == sampleRate;
        // A damaged frame is skipped and decoding goes on with the next one;
        // libmad leaves the stream on a frame it cannot get past at all.
        if (!sameFormat || mad_frame_decode(&frame, &decoder->stream) != 0) {
            if (sameFormat && !MAD_RECOVERABLE(decoder->stream.error)) return false;
            if (++errors >= MaxConsecutiveErrors) return false;
            continue;
        }
        mad_synth_frame(&decoder->synth, &frame);
        const mad_pcm& out = decoder->synth.pcm;
        pcm.resize(static_cast<size_t>(out.length) * channelCount);
        for (unsigned i = 0; i < out.length; ++i) {
            for (int c = 0; c < channelCount; ++c) pcm[i * channelCount + c] = toSample(out.samples[c][i]);
        }
        return true;
    }
}

bool Mp3Stream::skip(unsigned& samples) {
    if (!headerPending && !nextHeader()) return false;
    headerPending = false;
    // The header decode has already moved the stream past the frame.
    const mad_header& header = decoder->frame.header;
    const bool sameFormat =
        MAD_NCHANNELS(&header) == channelCount && static_cast<long>(header.samplerate) == sampleRate;
    samples = sameFormat ? 32 * MAD_NSBSAMPLES(&header) : 0;
    return true;
}
