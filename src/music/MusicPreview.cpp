#include "MusicPreview.h"

#include "mp3/Mp3Decoder.h"
#include "mp3/Mp3Seek.h"
#include "OggHeaders.h"
#include "platform/Platform.h"
#include "platform/PlatformDevices.h"

namespace {
// Music that ends this soon after starting at its sample start holds no
// stretch there (the sample start lies past its end): it loops from 0:00.
constexpr uint32_t ShortestStretchMs = 1000;
// Frames of an MP3 decoded before its sample start: a frame draws on at
// most 511 bytes of those before it, eight frames at the lowest bitrates.
constexpr int PreviewLeadFrames = 8;
}  // namespace

void MusicPreview::play(const std::string& path, double from, double stretch) {
    musicPath = path;
    sampleStart = from;
    stretchSeconds = stretch;
    stopMusic();
    logf("SampleStart: %f\n", sampleStart);
    start(false);
    startedAt = ticks();
    fromZero = false;
}

void MusicPreview::keepLooping() {
    if (!CurrentMusic) return;  // nothing could be played
    const uint32_t played = ticks() - startedAt;
    const bool stretchOver = stretchSeconds > 0 && played >= stretchSeconds * 1000;
    if (!stretchOver && musicPlaying()) return;
    if (!stretchOver && played < ShortestStretchMs) fromZero = true;
    if (fromZero && windowed) {
        start(true);
    } else {
        replayMusic(fromZero ? 0 : seek);
    }
    startedAt = ticks();
}

void MusicPreview::start(bool fromStart) {
    // SDL_mixer seeks in an MP3 by decoding every frame before the point,
    // seconds of work on the handheld: the frames' headers find it instead,
    // and the music is read from a few frames before it.
    Mp3Place place;
    windowed = !fromStart && isMp3Path(musicPath) && findMp3Place(musicPath, sampleStart, PreviewLeadFrames, place) &&
               playMusicFrom(musicPath, static_cast<long>(place.offset), place.leadSeconds);
    if (windowed) {
        seek = place.leadSeconds;
        return;
    }
    // The mixer would hold the comment header whole, as the game refuses to.
    if (oggCommentsTooLarge(musicPath)) {
        stopMusic();
        log(commentsTooLargeLine(musicPath) + "\n");
        return;
    }
    // Played once: keepLooping starts it again at the sample start, where
    // the mixer's own loop would start at 0:00.
    playMusicFile(musicPath, 1);
    seek = sampleStart;
    if (fromStart) return;
    if (devices().setMusicPosition(sampleStart) == -1) {
        logf("Mix_SetMusicPosition: %s\n", platformError());
    }
}
