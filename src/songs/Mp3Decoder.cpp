/*
 * Decodes an MP3 song in one loop: Mp3Stream yields frames at the source rate, and FramePicker
 * turns them into outRate frames appended to the caller's buffer.
 */
#include "Mp3Decoder.h"

#include "FramePicker.h"
#include "Mp3Stream.h"
#include "SampleBuffer.h"
#include "platform/Platform.h"

#include <memory>
#include <vector>

bool isMp3Path(const std::string& path) {
    // The match is case-sensitive: "a.mp3" passes, "a.MP3" does not.
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && path.compare(dot + 1, std::string::npos, "mp3") == 0;
}

StreamDecode decodeMp3(const std::string& path, SampleBuffer& samples, uint32_t outRate) {
    std::unique_ptr<Mp3Stream> mp3 = Mp3Stream::open(path);
    if (!mp3) return StreamDecode::Unreadable;
    logf("\nBitstream is %d channel, %ldHz\n", mp3->channels(), mp3->rate());
    const auto sourceRate = static_cast<uint32_t>(mp3->rate());
    // The info frame's length only sizes the first allocation.
    samples.reserve(FramePicker::outputFramesOf(mp3->declaredSamples(), sourceRate, outRate, UINT64_MAX));
    // One picker serves the whole stream, since read skips frames whose rate or channel count
    // differs from the first frame's.
    FramePicker picker(sourceRate, mp3->channels(), outRate, samples.channels());
    std::vector<int16_t> frame;
    uint64_t decoded = 0;
    bool whole = true;
    while (mp3->read(frame)) {
        // Samples per channel: 2304 interleaved stereo values count as 1152.
        const size_t count = frame.size() / static_cast<size_t>(mp3->channels());
        decoded += count;
        if (!picker.append(frame.data(), count, samples)) {
            whole = false;
            break;
        }
    }
    logf("\nDecoded length: %ld samples\n", static_cast<long>(decoded));
    logf("Encoded by: %s\n\n", mp3->encoder().c_str());
    return whole ? StreamDecode::Whole : StreamDecode::Stopped;
}
