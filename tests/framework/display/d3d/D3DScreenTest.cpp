// Drawing onto the display's frame picture while 3D is on reaches the
// renderer: a Graphics fill and picture draw land in the draw surface, and
// presenting the frame finishes the scene.
#include "D3DFixture.h"

#include "framework/display/DDImage.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"

using namespace Vesk;

namespace
{
class Screen : public D3DTest::D3DFixture
{
};

TEST_F(Screen, FrameDrawsGoThroughTheRenderer)
{
    D3DInterface& aRenderer = Open3D(64, 48);
    DDImage* aFrame = mDisplay->GetFrameImage();
    ASSERT_NE(aFrame, nullptr);
    ASSERT_TRUE(aFrame->IsOn3DScreen());

    MemoryImage aPicture(mApp.get());
    const uint32_t aPixels[4] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
    aPicture.SetPixels(aPixels, 2, 2, true);
    {
        Graphics g(aFrame);
        g.SetColor(Color(0, 0, 255));
        g.FillRectangle(4, 4, 10, 6);
        g.DrawImageAt(&aPicture, 30, 20);
    }
    EXPECT_TRUE(aRenderer.mSceneOpen);
    EXPECT_EQ(aRenderer.mTexturedImages.count(&aPicture), 1u);
    EXPECT_TRUE(mDisplay->Present(nullptr));
    EXPECT_FALSE(aRenderer.mSceneOpen);

    int w = 0, h = 0;
    std::vector<uint32_t> aScreen = ReadDrawSurface(w, h);
    ASSERT_EQ(w, 64);
    EXPECT_EQ(aScreen[4 * w + 4], 0x0000FFu);
    EXPECT_EQ(aScreen[9 * w + 13], 0x0000FFu);
    EXPECT_EQ(aScreen[10 * w + 13], 0u);
    EXPECT_EQ(aScreen[21 * w + 31], 0x00FF00u);
    EXPECT_EQ(aScreen[22 * w + 32], 0u);
}
}
