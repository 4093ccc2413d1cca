// The section map (first section and section 13, X marks 16 frames apart,
// the fold on the first click, the hit depth it restores) and the help
// screen (slide-out once on a double click, nothing below takes clicks).
#include "tests/game/frontend/FrontEndFixture.h"

#include "game/frontend/Help.h"
#include "game/frontend/HitDepthStack.h"
#include "game/frontend/Map.h"

namespace
{
class MapAndHelp : public FrontEndFixture
{
protected:
    static int Active(ObjBase* const* theObjects, int theCount)
    {
        int n = 0;
        for (int i = 0; i < theCount; ++i)
            n += theObjects[i]->IsActive();
        return n;
    }
};
} // namespace

TEST_F(MapAndHelp, FirstSectionShowsOnlyThePulsingDot)
{
    SetMinHitDepth(12);
    Map* map = new Map();
    EXPECT_FLOAT_EQ(GetMinHitDepth(), 300);
    map->SetProgress(-1, 0);
    EXPECT_FLOAT_EQ(map->mHeadStepsLeft, 23) << "the short diagonal into icon 1";
    Tick(49);
    EXPECT_EQ(map->mDotsUsed, 0) << "the head waits 50 frames";
    Tick(2);
    ASSERT_EQ(map->mDotsUsed, 1);
    EXPECT_EQ(map->mDots[0]->mParams[PARAM_FRAME], 2) << "at once the pulsing dot, no arrows";
    Tick(200);
    EXPECT_EQ(map->mDotsUsed, 1);
    EXPECT_EQ(Active(map->mMarks, kMapSections), 0) << "no X marks";
    SaveFrame("map-first-section");
    delete map;
    EXPECT_FLOAT_EQ(GetMinHitDepth(), 12) << "the map restores what it saved";
}

TEST_F(MapAndHelp, SectionThirteenStampsTheMarksInTurn)
{
    Map* map = new Map();
    map->SetProgress(12, 13);
    std::vector<int> stampedAt;
    for (int frame = 1; frame <= 400; ++frame)
    {
        int before = map->mStampedSection;
        Tick();
        if (map->mStampedSection != before)
            stampedAt.push_back(frame);
    }
    ASSERT_EQ(stampedAt.size(), 13u);
    for (size_t i = 1; i < stampedAt.size(); ++i)
        EXPECT_EQ(stampedAt[i] - stampedAt[i - 1], 16) << "mark " << i;
    EXPECT_EQ(Active(map->mMarks, kMapSections), 13) << "on the first 13 icons";
    EXPECT_FALSE(map->mMarks[13]->IsActive());
    EXPECT_GT(map->mDotsUsed, 13) << "faint dots between the sections and the head's arrows";
    EXPECT_LE(map->mDotsUsed, kMapDots);
    EXPECT_FLOAT_EQ(map->mIcons[0]->mBaseParams[PARAM_ALPHA], 0.8f);
    EXPECT_FLOAT_EQ(map->mIcons[12]->mBaseParams[PARAM_ALPHA], 1.0f);
    SaveFrame("map-section-13");

    // The first click folds it, later ones do nothing; finished 20 frames on.
    EXPECT_TRUE(map->OnClick(map));
    EXPECT_FALSE(map->OnClick(map));
    Tick(20);
    EXPECT_FALSE(map->IsFinished());
    Tick(2);
    EXPECT_TRUE(map->IsFinished());
    delete map;
}

TEST_F(MapAndHelp, HelpSlidesOutOnceAndBlocksWhatIsBelow)
{
    ObjBase* below = new ObjBase();
    below->SetParam(PARAM_DEPTH, 50);
    below->EnableMouse(4000, 4000);
    below->Activate(below, false);
    Help* help = new Help();
    help->Start();
    Tick(80);
    MoveTo(0, 550);
    Tick();
    EXPECT_NE(gHoverObject, below) << "objects below the help take no clicks";
    float resting = help->mBottom->mParams[PARAM_Y];
    // A double click: two clicks in a row start the slide-out once.
    ClickOn(help->mBottom);
    ClickOn(help->mBottom);
    EXPECT_TRUE(help->IsDone());
    Tick(49);
    EXPECT_FLOAT_EQ(help->mBottom->mParams[PARAM_Y], resting) << "the bottom panel waits 50 frames";
    int frames = 0;
    while (HitDepthStack::Holds(help) && frames < 200)
        Tick(), ++frames;
    EXPECT_GE(frames, 12);
    EXPECT_LE(frames, 16) << "gone 63 frames after the click";
    MoveTo(0, 550);
    Tick();
    EXPECT_EQ(gHoverObject, below) << "clicks reach below again";
}
