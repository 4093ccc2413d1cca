// The loading screen: a picture fading in over two progress bars while the
// game widget runs one loading step per frame, and its closing zoom.
#pragma once

#include <cstdint>

#include "game/shell/ObjBase.h"

enum LoadScreenState
{
    LOADSCREEN_FADING_IN = 0,
    LOADSCREEN_SHOWN = 1,
    LOADSCREEN_CLOSED = 3
};

class LoadGame : public ObjBase
{
public:
    int mLoadState;
    float mLoadProgress;
    // The update of the last progress change (-1 for none).
    int mChangeUpdate;
    uint32_t mProgressChanges = 0;
    ObjBase* mMarkers[4];

public:
    LoadGame();
    ~LoadGame() override;
    void OnSequenceEvent(ObjBase* source) override;
    void Draw(Vesk::Graphics* g) override;
    // What the fill, the bars and the picture show beyond the object's own
    // state: so the closed screen under a level is a plain layer.
    uint64_t DrawExtraState() const override;
    bool DrawExtraBox(float theBox[4]) const override;
    bool DrawReadsItsStrip() const override;

    // Percent, clamped to 0..100.
    void SetProgress(int percent);
    // Fully shown, and the last progress change made in an earlier update
    // (so a frame could show it).
    bool IsReadyForStep() const;
    void Close();

private:
    void Build();
    void BuildBarMarkers();
    void FillBar(Vesk::Graphics* g, ObjBase* from, ObjBase* to);
    // The pixels FillBar fills: x, y, width, height.
    void BarRect(const ObjBase* from, const ObjBase* to, int theRect[4]) const;
};
