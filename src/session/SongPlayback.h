// A song's music as it plays: the stream decoded a few seconds ahead of the
// mixer into a bounded ring (or a chunk decoded whole before), the song
// clock that follows what the mixer has played, and the wait should the
// decode ever fall behind. Made by the loading screen, which decodes the
// lead; the game starts it and asks it the song's time. At a practice rate
// the music is resampled as it is decoded and the clock tells the song's
// own ms, which pass that many times as fast as the ticks.
#pragma once

#include "music/MusicStream.h"
#include "platform/SampleFeed.h"

#include <SDL/SDL_mixer.h>
#include <cstdint>
#include <memory>
#include <string>

// Seconds of output the ring holds: the lead and what each frame decodes
// ahead of it, whatever the song's length.
constexpr uint32_t MusicRingMs = 5000;
// Less than this decoded ahead of the mixer, and the song waits for its decode.
constexpr uint32_t MusicGuardMs = 500;
// Each frame's decode, in hundredths of the time since the last one: a
// quarter more than has played, so the decode draws ahead at any frame rate.
constexpr uint32_t DecodeSharePercent = 125;
// The longest stretch one frame's decode makes up for; a longer stall is
// caught up by the wait.
constexpr uint32_t MaxDecodeStretchMs = MusicGuardMs;
// The most the song clock is moved toward the sound in one frame.
constexpr double ClockStepMs = 1.0;

class SongPlayback {
public:
    ~SongPlayback();  // the mixer lets go of the samples first
    SongPlayback(const SongPlayback&) = delete;
    SongPlayback& operator=(const SongPlayback&) = delete;

    // The music file at path, opened for play at the given rate; none when
    // it cannot be.
    static std::unique_ptr<SongPlayback> open(const std::string& path, PracticeRate rate = PracticeRate());
    // A chunk decoded whole (not owned: it outlives the playback), at the normal rate.
    static std::unique_ptr<SongPlayback> ofChunk(const Mix_Chunk& chunk);

    // The rate the song is played at.
    PracticeRate practiceRate() const { return practice; }

    // Before the start: decodes up to sliceMs more of the first
    // MusicLeadMs (all of it for 0); leadReady once they are there (or
    // the stream ended, or there is nothing to decode).
    void decodeLead(uint32_t sliceMs = 0);
    bool leadReady() const;
    // The lead's frames decoded and wanted, for a progress bar.
    uint64_t leadDone() const;
    uint64_t leadWanted() const;

    // Hands the music to the mixer. Song time 0 is the moment its first
    // frame is heard: the buffers' latency after the mixer takes it, and
    // offsetMs (the player's own lag, in real ms whatever the rate) beyond.
    // False when the mixer is closed.
    bool start(int32_t offsetMs);
    // Whether the music still plays (not at its end, not stopped).
    bool playing();
    // Once a frame, before its song time is read: when the decode has
    // fallen behind, holds the music and the clock until it is ahead again
    // (the ms waited, else 0); then moves the clock toward the sound, at
    // most ClockStepMs.
    uint32_t follow();
    // In the frame's spare time: decodes what has played since the last
    // decode, DecodeSharePercent of it.
    void decodeAhead();

    // The song's ms at a platform tick, by the clock as it now stands (to
    // the nearest ms at a practice rate).
    int32_t songTimeAt(uint32_t ticks) const;
    // The tick at which the clock as it now stands reaches songMs (the
    // nearest one at a practice rate).
    uint32_t ticksAt(int32_t songMs) const;
    // Where the sound is heard at ticks by the mixer's own count, in song
    // ms (what the clock follows); the clock's own time when unknown yet.
    double soundTimeAt(uint32_t ticks);

    // The stream being decoded; none for a chunk.
    MusicStream* stream() const { return music.get(); }
    uint32_t waits = 0;          // how often the song waited for its decode
    uint32_t decodeShare = DecodeSharePercent;

private:
    SongPlayback() = default;
    // Says once what ended the decode early (damage, the length limit) or
    // that it found no sound at all.
    void noteFinished();

    std::unique_ptr<MusicStream> music;
    SampleFeed chunkFeed;          // a chunk's frames, all published
    SampleFeed* feed = nullptr;    // what the mixer plays: the stream's or chunkFeed
    int rate = 0;                  // output frames per second
    PracticeRate practice;
    double songMsPerTick = 1.0;    // the practice rate's factor
    bool started = false;
    bool finishNoted = false;
    int32_t offset = 0;
    // The clock: song ms songAtAnchor at tick anchorTicks, running with the
    // ticks (songMsPerTick song ms a tick); anchorSongMs is songAtAnchor rounded, for songTimeAt, which
    // every object of every frame asks, to be whole numbers only.
    double songAtAnchor = 0;
    uint32_t anchorTicks = 0;
    int32_t anchorSongMs = 0;
    void setAnchor(double songMs, uint32_t at);
    uint32_t lastDecode = 0;       // ticks of the last decodeAhead
    // The mixer's last stamp as read (kept when a read meets the mixer writing).
    bool stampKnown = false;
    uint32_t stampPlayed = 0, stampTicks = 0;
};
