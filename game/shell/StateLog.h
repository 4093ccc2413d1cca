// The test switch QUOBBLE_STATE_LOG=file: one line per game update with the
// screen flow's state and the generator's state, so two runs (a recording
// and its playback) can be compared update for update. New fields go into
// StateLog::FormatLine only.
#pragma once

#include <cstdio>
#include <string>

class GameWidget;

class StateLog
{
public:
    // The log the switch names, opened on first use; null without it.
    static StateLog* Get();
    static std::string FormatLine(const GameWidget& widget);

    void Write(const GameWidget& widget);
    ~StateLog();

private:
    explicit StateLog(FILE* file) : mFile(file) {}
    FILE* mFile;
};
