// Every bug sprite drawn from the sample content's strips: each kind must
// leave a body of ink where it stands. The frame is written as
// pictures/bug_sprites.png beside the test for a look.
#include <functional>
#include <string>
#include <vector>

#include "BugFixture.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/services/PakFile.h"
#include "framework/services/PakInterface.h"
#include "game/bugs/Ant.h"
#include "game/bugs/Bee.h"
#include "game/bugs/Beetle.h"
#include "game/bugs/Caterpillar.h"
#include "game/bugs/Centipede.h"
#include "game/bugs/DragonFly.h"
#include "game/bugs/FlyObj.h"
#include "game/bugs/MothObj.h"
#include "game/bugs/Roach.h"
#include "game/bugs/Rolly.h"
#include "game/bugs/Skeeter.h"
#include "game/shell/Anim.h"

using namespace BugTests;

// Strips are loaded once per name and kept, so the sample content is there
// before the first test of the program asks for one.
class SampleContent : public testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(gPakInterface.AddArchive(std::string(QUOBBLE_BINARY_DIR) + "/bin/main.pak"));
        PublishPakInterface(&gPakInterface);
    }
};
testing::Environment* const gSampleContent = testing::AddGlobalTestEnvironment(new SampleContent);

class BugPictureTest : public BugTest
{
protected:
    void SetUp() override
    {
        BugTest::SetUp();
        BugImg::LoadImages();
        Ant::LoadImages();
        Beetle::LoadImages();
        Caterpillar::LoadImages();
        Centipede::LoadImages();
        Bee::LoadImages();
        FlyObj::LoadImages();
        MothObj::LoadImages();
        Roach::LoadImages();
        Rolly::LoadImages();
        Skeeter::LoadImages();
    }
};

TEST_F(BugPictureTest, EverySpriteKindDrawsItsBody)
{
    struct Kind
    {
        const char* name;
        std::function<BugImg*()> make;
    };
    const std::vector<Kind> kinds = {
        {"ant", [] { return new Ant(); }},
        {"beetle", [] { return new Beetle(); }},
        {"caterpillar head", [] { return new Caterpillar(SEGMENT_HEAD); }},
        {"caterpillar body", [] { return new Caterpillar(SEGMENT_BODY); }},
        {"centipede head", [] { return new Centipede(SEGMENT_HEAD); }},
        {"centipede body", [] { return new Centipede(SEGMENT_BODY); }},
        {"centipede tail", [] { return new Centipede(SEGMENT_TAIL); }},
        {"dragonfly", [] { return new DragonFly(); }},
        {"wasp", [] { return new Bee(); }},
        {"fly", [] { return new FlyObj(); }},
        {"moth", [] { return new MothObj(); }},
        {"cockroach", [] { return new Roach(); }},
        {"roly-poly", [] { return new Rolly(); }},
        {"mosquito", [] { return new Skeeter(); }},
    };
    const int cell = 130;
    const float left = -960 + cell / 2.0f;
    std::vector<BugImg*> sprites;
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        ObjBase* holder = new ObjBase();
        holder->SetParam(PARAM_X, left + cell * static_cast<float>(i));
        holder->Activate(holder, false);
        BugImg* sprite = kinds[i].make();
        sprite->SetParent(holder, nullptr);
        sprites.push_back(sprite);
    }
    sprites[sprites.size() - 2]->Command(104, 300, 0); // a ring on the roly-poly
    sprites[1]->Command(102, 300, 0);                  // stars over the beetle
    Tick(30);

    Vesk::MemoryImage screen;
    screen.CreateEmpty(1920, 1200);
    Vesk::Graphics g(&screen);
    SceneDraw(&g);

    const int top = 600 - 110, height = 220;
    std::vector<uint32_t> band(static_cast<size_t>(1920 * height));
    const uint32_t* pixels = screen.GetPixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 1920; ++x)
            band[static_cast<size_t>(y * 1920 + x)] = pixels[(top + y) * 1920 + x] | 0xFF000000;
    ShellTests::WritePicture("pictures/bug_sprites", 1920, height, band);

    for (size_t i = 0; i < kinds.size(); ++i)
    {
        int ink = 0;
        int x0 = static_cast<int>(i) * cell;
        for (int y = 0; y < height; ++y)
            for (int x = x0; x < x0 + cell; ++x)
                ink += (band[static_cast<size_t>(y * 1920 + x)] & 0xFFFFFF) != 0;
        EXPECT_GT(ink, 150) << kinds[i].name;
    }
}
