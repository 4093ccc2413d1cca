// The test switch QUOBBLE_STATE_LOG=file: one line per game update with the
// screen flow's state and the generator's state, so two runs (a recording
// and its playback) can be compared update for update. New fields go into
// StateLog::FormatLine only.
//
// Lines are handed to the file in batches: one write at most every
// kFlushMs (and whenever the program leaves, holds its input script or
// crashes), not a write per update.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

class GameWidget;

class StateLog
{
public:
    // The log the switch names, opened on first use; null without it.
    static StateLog* Get();
    // The log once a line was written to it; null before and without it.
    static StateLog* Opened();
    static std::string FormatLine(const GameWidget& widget);

    void Write(const GameWidget& widget);
    // Hands every line written so far to the file. Also called from the
    // crash thread: a thread that crashed inside a write still holds the
    // stream, and then nothing is flushed rather than waiting for it.
    void Flush();
    // Flushes when the oldest line not yet handed over waited kFlushMs: the
    // main loop calls it while no update writes.
    void FlushIfDue();
    ~StateLog();

    static constexpr int kFlushMs = 50;

private:
    explicit StateLog(FILE* file);
    FILE* mFile;
    bool mUnflushed = false;
    std::chrono::steady_clock::time_point mUnflushedSince;
};
