#include "SongPlayback.h"

#include "platform/Platform.h"

#include <algorithm>
#include <cmath>

namespace {

// ms × times / per, to the nearest whole (halves away from 0); in 32 bits
// while the product fits, as it does for any span of the clock's own.
int32_t scaledMs(int32_t ms, int32_t times, int32_t per) {
    constexpr int32_t Fits = INT32_MAX / 200;
    if (ms > -Fits && ms < Fits) {
        const int32_t product = ms * times;
        return product >= 0 ? (product + per / 2) / per : -((per / 2 - product) / per);
    }
    const int64_t product = int64_t{ms} * times;
    const int64_t scaled = product >= 0 ? (product + per / 2) / per : -((per / 2 - product) / per);
    return static_cast<int32_t>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}

}  // namespace

SongPlayback::~SongPlayback() {
    if (started) devices().stopFeed();
}

std::unique_ptr<SongPlayback> SongPlayback::open(const std::string& path, PracticeRate rate) {
    std::unique_ptr<MusicStream> stream = MusicStream::open(path, MusicRingMs, rate);
    if (!stream) return nullptr;
    std::unique_ptr<SongPlayback> playback(new SongPlayback);
    playback->practice = rate;
    playback->songMsPerTick = rate.factor();
    playback->music = std::move(stream);
    playback->feed = &playback->music->feed();
    playback->rate = playback->music->outputRate();
    return playback;
}

std::unique_ptr<SongPlayback> SongPlayback::ofChunk(const Mix_Chunk& chunk) {
    std::unique_ptr<SongPlayback> playback(new SongPlayback);
    int frequency = 0, channels = 0;
    if (!devices().querySpec(&frequency, &channels) || frequency <= 0 || channels <= 0) {
        frequency = AudioFrequency;
        channels = AudioChannels;
    }
    SampleFeed& feed = playback->chunkFeed;
    feed.samples = reinterpret_cast<const int16_t*>(chunk.abuf);
    feed.channels = channels;
    feed.published.store(static_cast<uint32_t>(chunk.alen / (2u * static_cast<uint32_t>(channels))));
    feed.complete.store(true);
    feed.volume.store(chunk.volume);
    playback->feed = &feed;
    playback->rate = frequency;
    return playback;
}

void SongPlayback::decodeLead(uint32_t sliceMs) {
    if (leadReady()) return;
    uint64_t wanted = leadWanted() - music->frames();
    if (sliceMs > 0) wanted = std::min(wanted, music->framesIn(sliceMs));
    music->decode(wanted);
    noteFinished();
}

bool SongPlayback::leadReady() const { return !music || music->finished() || music->frames() >= leadWanted(); }

uint64_t SongPlayback::leadDone() const {
    if (!music) return 0;
    return music->finished() ? leadWanted() : std::min(music->frames(), leadWanted());
}

uint64_t SongPlayback::leadWanted() const { return music ? music->framesIn(MusicLeadMs) : 0; }

bool SongPlayback::start(int32_t offsetMs) {
    if (started || devices().playFeed(feed) != 0) return started;
    started = true;
    offset = offsetMs;
    lastDecode = ticks();
    // Until the mixer's buffers say how it went, the music is taken to be
    // heard the buffers' usual latency after it is handed over.
    setAnchor(-(handOverLatencyMs(devices().outputLatencyMs()) + offsetMs) * songMsPerTick, lastDecode);
    return true;
}

bool SongPlayback::playing() { return started && devices().feedPlaying(); }

uint32_t SongPlayback::follow() {
    if (!started) return 0;
    uint32_t waited = 0;
    if (music && !music->finished() &&
        uint64_t{feed->published.load() - feed->played.load()} < music->framesIn(MusicGuardMs)) {
        // Rather than let the mixer run out and play a gap as music, the song
        // stops where it is, clock and all, until the decode is ahead again.
        feed->held.store(true);
        const uint32_t from = ticks();
        music->decode(music->framesIn(MusicLeadMs));
        feed->held.store(false);
        waited = ticks() - from;
        setAnchor(songAtAnchor, anchorTicks + waited);
        lastDecode = ticks();
        ++waits;
        logf("the song waited %u ms for its music\n", static_cast<unsigned>(waited));
        noteFinished();
    }
    const uint32_t now = ticks();
    const double clock = songAtAnchor + static_cast<int32_t>(now - anchorTicks) * songMsPerTick;
    const double sound = soundTimeAt(now);
    // A quarter of the way each frame, at most a millisecond: the buffers'
    // jitter is smoothed away, a sound card's drift followed, and no arrow
    // ever jumps.
    const double step = stampKnown ? std::clamp((sound - clock) / 4, -ClockStepMs, ClockStepMs) : 0.0;
    setAnchor(clock + step, now);
    return waited;
}

double SongPlayback::soundTimeAt(uint32_t at) {
    uint32_t played = 0, stampedAt = 0;
    if (feed->readStamp(played, stampedAt)) {
        stampKnown = true;
        stampPlayed = played;
        stampTicks = stampedAt;
    }
    if (!stampKnown || rate <= 0) return songAtAnchor + static_cast<int32_t>(at - anchorTicks) * songMsPerTick;
    // Between two buffers the sound goes on at the ticks' pace, for as long
    // as the device's buffers last; a mixer that took nothing since (held,
    // run dry, at the end) has its sound stop there.
    const double bufferMs = feed->bufferFrames.load() * 1000.0 / rate;
    const double since = std::clamp<double>(static_cast<int32_t>(at - stampTicks), 0.0,
                                            std::max(OutputBuffersQueued * bufferMs, 10.0));
    // The frames played are the song's ms at the rate; the latency, the
    // time since and the player's lag are ms of real time.
    return (stampPlayed * 1000.0 / rate - devices().outputLatencyMs() + since - offset) * songMsPerTick;
}

void SongPlayback::decodeAhead() {
    if (!started || !music || music->finished()) return;
    const uint32_t now = ticks();
    const uint32_t stretch = std::min<uint32_t>(now - lastDecode, MaxDecodeStretchMs);
    lastDecode = now;
    music->decode(music->framesIn(stretch * decodeShare / 100));
    noteFinished();
}

void SongPlayback::setAnchor(double songMs, uint32_t at) {
    songAtAnchor = songMs;
    anchorTicks = at;
    anchorSongMs = static_cast<int32_t>(std::floor(songMs + 0.5));
}

int32_t SongPlayback::songTimeAt(uint32_t at) const {
    const auto since = static_cast<int32_t>(at - anchorTicks);
    if (practice.normal()) return anchorSongMs + since;
    return anchorSongMs + scaledMs(since, practice.percent(), PracticeRate::NormalPercent);
}

uint32_t SongPlayback::ticksAt(int32_t songMs) const {
    if (practice.normal()) return anchorTicks + static_cast<uint32_t>(songMs - anchorSongMs);
    return anchorTicks + static_cast<uint32_t>(scaledMs(songMs - anchorSongMs, PracticeRate::NormalPercent,
                                                        practice.percent()));
}

void SongPlayback::noteFinished() {
    if (finishNoted || !music || !music->finished()) return;
    finishNoted = true;
    // In the song's own ms, whatever the rate it plays at.
    const uint64_t ms = music->frames() * 1000 * static_cast<uint64_t>(practice.percent()) /
                        (static_cast<uint64_t>(rate) * PracticeRate::NormalPercent);
    if (music->frames() == 0) log("no sound in the music file:" + music->path() + "\n");
    if (music->atLimit()) log("music longer than 20 minutes:" + music->path() + "\n");
    if (music->damaged()) {
        logf("damaged music file, the song ends with its music at %llu ms:%s\n", static_cast<unsigned long long>(ms),
             music->path().c_str());
    }
}
