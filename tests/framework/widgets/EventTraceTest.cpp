// A scripted run of moves, presses, drags and keys through a manager with
// three widgets drawing into a picture: the callbacks and the top-level
// widgets redrawn in each frame are compared with a recorded trace.
#include "WidgetTestSupport.h"

#include <windows.h>

#include "framework/graphics/MemoryImage.h"

using namespace Vesk;
using WidgetTest::Log;
using WidgetTest::Probe;

namespace
{

// Back (0, 0, 60, 80) is an opaque panel; Knob (10, 10, 40, 20) lies on it,
// is translucent and redraws on hover and press; Field (70, 30, 40, 40) is
// opaque, takes the focus and redraws on focus and typing.
class Painted : public Probe
{
public:
    Color mColor;
    bool mRedrawOnHover = false;
    bool mRedrawOnKeys = false;
    std::string mTyped;

    Painted(const std::string& theName, Log* theLog, int x, int y, int w, int h, const Color& theColor)
        : Probe(theName, theLog, x, y, w, h), mColor(theColor)
    {
    }

    void Draw(Graphics* g) override
    {
        Probe::Draw(g);
        Note("draw");
        Color aColor = mColor;
        if (mIsDown)
            aColor = Color(255, 128, 0);
        else if (mIsOver && mRedrawOnHover)
            aColor = Color(255, 255, 0);
        g->SetColor(aColor);
        g->FillRectangle(0, 0, mWidth, mHeight);
        if (mHasFocus)
        {
            g->SetColor(Color(255, 255, 255));
            g->OutlineRectangle(0, 0, mWidth, mHeight);
        }
        g->SetColor(Color(255, 255, 255));
        for (size_t i = 0; i < mTyped.size(); ++i)
            g->FillRectangle(4 + 6 * (int)i, mHeight - 8, 4, 4);
    }
    void MouseEnter() override
    {
        Probe::MouseEnter();
        if (mRedrawOnHover)
            Invalidate();
    }
    void MouseLeave() override
    {
        Probe::MouseLeave();
        if (mRedrawOnHover)
            Invalidate();
    }
    void MouseDown(int x, int y, int theCount) override
    {
        Probe::MouseDown(x, y, theCount);
        if (mRedrawOnHover)
            Invalidate();
    }
    void MouseUp(int x, int y, int theCount) override
    {
        Probe::MouseUp(x, y, theCount);
        if (mRedrawOnHover)
            Invalidate();
    }
    void OnFocusGained() override
    {
        Probe::OnFocusGained();
        Invalidate();
    }
    void KeyChar(char theChar) override
    {
        Probe::KeyChar(theChar);
        if (mRedrawOnKeys)
        {
            mTyped += theChar;
            Invalidate();
        }
    }
};

const char* const kGoldenTrace = R"(frame 0
Back draw
Knob draw
Field draw
drawn: Back Knob Field
frame 1
Knob enter
Knob move 10,5
Back draw
Knob draw
drawn: Back Knob
frame 2
Knob move 12,6
drawn:
frame 3
Knob down 12,6 1
Back draw
Knob draw
drawn: Back Knob
frame 4
Knob drag 70,30
Knob leave
Back draw
Knob draw
drawn: Back Knob
frame 5
Knob up 70,30 1
Field enter
Field move 10,10
Back draw
Knob draw
drawn: Back Knob
frame 6
Field move 15,15
Field focus
Field down 15,15 1
Field draw
drawn: Field
frame 7
Field up 15,15 1
drawn:
frame 8
Field keydown 81
Field char 113
Field keyup 81
Field draw
drawn: Field
frame 9
Field wheel -1
drawn:
frame 10
Field leave
drawn:
)";

} // namespace

TEST(EventTrace, ScriptedRunMatchesTheRecordedTrace)
{
    Log aLog;
    WidgetManager aManager(nullptr);
    aManager.Resize(Rect(0, 0, 120, 80), Rect(0, 0, 120, 80));
    Painted aBack("Back", &aLog, 0, 0, 60, 80, Color(70, 70, 70));
    Painted aKnob("Knob", &aLog, 10, 10, 40, 20, Color(160, 160, 0));
    Painted aField("Field", &aLog, 70, 30, 40, 40, Color(0, 90, 160));
    aKnob.mTranslucent = true;
    aKnob.mRedrawOnHover = true;
    aField.mTakesFocus = true;
    aField.mRedrawOnKeys = true;
    for (Painted* aWidget : {&aBack, &aKnob, &aField})
        aManager.AddWidget(aWidget);

    const std::vector<std::function<void()>> kFrames = {
        [] {},
        [&] { aManager.MouseMoveEvent(20, 15); },
        [&] { aManager.MouseMoveEvent(22, 16); },
        [&] { aManager.MouseDown(22, 16, 1); },
        [&] { aManager.MouseMoveEvent(80, 40); },
        [&] { aManager.MouseUp(80, 40, 1); },
        [&] {
            aManager.MouseMoveEvent(85, 45);
            aManager.MouseDown(85, 45, 1);
        },
        [&] { aManager.MouseUp(85, 45, 1); },
        [&] {
            aManager.KeyDown('Q');
            aManager.KeyChar('q');
            aManager.KeyUp('Q');
        },
        [&] { aManager.MouseWheel(-1); },
        [&] { aManager.MouseExit(); },
    };

    MemoryImage aScreen;
    aScreen.CreateEmpty(120, 80);
    aManager.mScreenImage = &aScreen;
    for (size_t aFrame = 0; aFrame < kFrames.size(); ++aFrame)
    {
        aLog.push_back("frame " + std::to_string(aFrame));
        kFrames[aFrame]();
        aManager.UpdateFrame();
        std::vector<int> aBefore = {aBack.mDraws, aKnob.mDraws, aField.mDraws};
        bool aDrew = aManager.DrawScreen();
        std::string aDrawn = "drawn:";
        if (aBack.mDraws != aBefore[0])
            aDrawn += " Back";
        if (aKnob.mDraws != aBefore[1])
            aDrawn += " Knob";
        if (aField.mDraws != aBefore[2])
            aDrawn += " Field";
        aLog.push_back(aDrawn);
        EXPECT_EQ(aDrew, aDrawn != "drawn:") << "frame " << aFrame;
    }
    aManager.mScreenImage = nullptr;
    EXPECT_EQ(WidgetTest::Join(aLog), kGoldenTrace);

    // The last frame shows the field with its focus outline and one typed
    // mark, the knob released.
    uint32_t* aPixels = aScreen.GetPixels();
    auto At = [&](int x, int y) { return aPixels[y * 120 + x] & 0xFFFFFF; };
    EXPECT_EQ(At(70, 30), 0xFFFFFFu);
    EXPECT_EQ(At(80, 50), 0x005AA0u);
    EXPECT_EQ(At(75, 63), 0xFFFFFFu);
    EXPECT_EQ(At(20, 15), 0xA0A000u);
    EXPECT_EQ(At(5, 5), 0x464646u);
    EXPECT_EQ(At(65, 5), 0u);
    aManager.ClearWidgets(false, false);
}
