// The resource manifest and the resource manager: the grammar and its error
// texts, what each attribute sets, group loading one entry at a time, the
// alpha merges, and the getters.
#include "DemoTestSupport.h"

#include <functional>
#include <map>

#include "framework/app/ResourceManager.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/ImageLib.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/sound/SoundManager.h"

using namespace Vesk;

namespace
{
// Sound slots in memory: files ending in ".missing" fail to load.
class FakeSounds : public SoundManager
{
public:
    std::map<int, std::string> mLoaded;
    std::map<int, double> mVolumes;
    std::map<int, int> mPans;
    int mFreeSlots = 256;

    bool HasDevice() override { return false; }
    int FindOrLoadSound(const std::string&) override { return -1; }
    bool LoadSound(unsigned int theSlot, const std::string& theFileName) override
    {
        if (theFileName.size() > 8 && theFileName.substr(theFileName.size() - 8) == ".missing")
            return false;
        mLoaded[(int)theSlot] = theFileName;
        return true;
    }
    void UnloadSound(unsigned int theSlot) override { mLoaded.erase((int)theSlot); }
    void SetEffectsVolume(double) override {}
    bool SetSoundVolume(unsigned int theSlot, double theVolume) override
    {
        mVolumes[(int)theSlot] = theVolume;
        return true;
    }
    bool SetSoundPan(unsigned int theSlot, int thePan) override
    {
        mPans[(int)theSlot] = thePan;
        return true;
    }
    SoundInstance* NewSoundInstance(unsigned int) override { return nullptr; }
    void UnloadAllSounds() override { mLoaded.clear(); }
    void DeleteAllInstances() override {}
    double GetMixerVolume() override { return 0; }
    void SetMixerVolume(double) override {}
    void Flush() override {}
    void AttachWindow(HWND, bool) override {}
    void StopAllInstances() override {}
    int FindFreeSoundId() override
    {
        for (int id = 0; id < mFreeSlots; ++id)
            if (!mLoaded.count(id))
                return id;
        return -1;
    }
    int CountLoadedSounds() override { return (int)mLoaded.size(); }
};

class Resources : public DemoEnvironment
{
protected:
    void SetUp() override
    {
        DemoEnvironment::SetUp();
        mApp = new DemoApp();
        mSounds = new FakeSounds();
        mApp->mSoundManager = mSounds;
        mManager = mApp->mResourceManager;
    }
    void TearDown() override
    {
        delete mApp; // deletes the manager, then the sounds
        DemoEnvironment::TearDown();
    }
    // Reads a manifest given as text; its file is "res.xml" in the work folder.
    bool Read(const std::string& theText)
    {
        mScratch.Write("work/res.xml", theText);
        return mManager->LoadManifest("res.xml");
    }
    static std::string Manifest(const std::string& theGroups)
    {
        return "<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + theGroups + "</ResourceManifest>\n";
    }
    ResourceManager::ImageRes* Image(const std::string& theId)
    {
        return static_cast<ResourceManager::ImageRes*>(mManager->mImageMap.at(theId));
    }
    ResourceManager::SoundRes* Sound(const std::string& theId)
    {
        return static_cast<ResourceManager::SoundRes*>(mManager->mSoundMap.at(theId));
    }
    ResourceManager::FontRes* FontEntry(const std::string& theId)
    {
        return static_cast<ResourceManager::FontRes*>(mManager->mFontMap.at(theId));
    }
    // A picture file of the given size whose blue channel holds theBlue.
    void WritePicture(const std::string& theName, int theWidth, int theHeight, uint32_t thePixel)
    {
        ImageLib::Image picture(theWidth, theHeight);
        for (int i = 0; i < theWidth * theHeight; ++i)
            picture.mBits[i] = thePixel;
        ASSERT_TRUE(ImageLib::SavePNG(mScratch.Path("work/" + theName), &picture));
    }

    DemoApp* mApp;
    FakeSounds* mSounds;
    ResourceManager* mManager;
};
} // namespace

TEST_F(Resources, ManifestErrors)
{
    struct Case
    {
        const char* mName;
        std::string mText;
        std::string mError;
    } cases[] = {
        {"another root", "<Other>\n<Resources id=\"A\"><Sound path=\"a\"/></Resources></Other>",
         "Expecting ResourceManifest tag on Line 1 in File 'res.xml'"},
        {"white space only", "  \n \n", "Expecting ResourceManifest tag on Line 3 in File 'res.xml'"},
        {"another section", Manifest("<Stuff/>\n"), "Invalid Section 'Stuff' on Line 3 in File 'res.xml'"},
        {"text in the root", Manifest("hello\n<Resources id=\"A\"/>"),
         "Element Not Expected 'hello' on Line 4 in File 'res.xml'"},
        {"group without id", Manifest("<Resources>\n<Sound path=\"a\"/></Resources>\n"),
         "No id specified. on Line 3 in File 'res.xml'"},
        {"element in a group", Manifest("<Resources id=\"A\">\n<Music path=\"a\"/></Resources>\n"),
         "Invalid Section 'Music' on Line 4 in File 'res.xml'"},
        {"text inside an entry", Manifest("<Resources id=\"A\"><Image path=\"a\">text</Image></Resources>\n"),
         "Unexpected element found. on Line 3 in File 'res.xml'"},
        {"no path", Manifest("<Resources id=\"A\"><Sound id=\"x\" path=\"\"/></Resources>\n"),
         "No path specified. on Line 3 in File 'res.xml'"},
        {"defined twice",
         Manifest("<Resources id=\"A\">\n<Sound path=\"a\"/>\n<Sound path=\"b/a.ogg\"/></Resources>\n"),
         "Resource already defined. on Line 5 in File 'res.xml'"},
        {"animation kind", Manifest("<Resources id=\"A\"><Image path=\"a\" anim=\"bounce\"/></Resources>\n"),
         "Invalid animation type. on Line 3 in File 'res.xml'"},
        {"system font size",
         Manifest("<Resources id=\"A\"><Font path=\"!sys:Arial\" size=\"0\"/></Resources>\n"),
         "SysFont needs point size on Line 3 in File 'res.xml'"},
        {"system font without size",
         Manifest("<Resources id=\"A\"><Font path=\"!sys:Arial\"/></Resources>\n"),
         "SysFont needs point size on Line 3 in File 'res.xml'"},
    };
    for (const Case& c : cases)
    {
        ResourceManager manager(mApp);
        mScratch.Write("work/res.xml", c.mText);
        EXPECT_FALSE(manager.LoadManifest("res.xml")) << c.mName;
        EXPECT_EQ(manager.ErrorText(), c.mError) << c.mName;
        EXPECT_EQ(manager.mXMLParser, nullptr);
    }

    ResourceManager manager(mApp);
    EXPECT_FALSE(manager.LoadManifest("properties\\none.xml"));
    EXPECT_EQ(manager.ErrorText(), "Resource file not found: properties\\none.xml");
}

TEST_F(Resources, EntriesTakeTheirAttributes)
{
    ASSERT_TRUE(Read(
        Manifest("<Resources id=\"SoundFX\">\n"
                 "  <SetDefaults path=\"sounds\\\" idprefix=\"SOUND_\"/>\n"
                 "  <Sound id=\"CLICK\" path=\"click\" volume=\"0.5\" pan=\"-300\"/>\n"
                 "  <Sound path=\"x/pop.ogg\"></Sound>\n"
                 "</Resources>\n"
                 "<Resources id=\"pictures\">\n"
                 "  <SetDefaults path=\"images/\" idprefix=\"IMG_\"/>\n"
                 "  <Image path=\"x/logo.png\" nobits=\"false\" nopal=\"\" a4r4g4b4=\"1\" minsubdivide=\"1\" "
                 "ddsurface=\"1\"\n"
                 "         alphaimage=\"logo_a\" alphacolor=\"FF8000\" variant=\"v2\" alphagrid=\"grid\" "
                 "rows=\"2\" cols=\"4\"\n"
                 "         anim=\"Loop\" framedelay=\"3\" perframedelay=\"5,,7\" framemap=\"\"/>\n"
                 "  <Image path=\"!program\" id=\"SCREEN\"/>\n"
                 "  <Image path=\"CLICK\"/>\n"
                 "  <Font id=\"TITLE\" path=\"!sys:Liberation Sans\" size=\"12\" bold=\"\" shadow=\"\"/>\n"
                 "  <Font id=\"COPY\" path=\"!ref:TITLE\"/>\n"
                 "  <Font id=\"BIG\" path=\"fonts/big.txt\" tags=\"red, big\tsmall\"/>\n"
                 "</Resources>\n"
                 "<Resources id=\"SOUNDFX\"><Sound id=\"LAST\" path=\"last\"/></Resources>\n")));

    ResourceManager::SoundRes* click = Sound("SOUND_CLICK");
    EXPECT_EQ(click->mPath, "sounds/click");
    EXPECT_EQ(click->mResGroup, "SoundFX");
    EXPECT_DOUBLE_EQ(click->mVolume, 0.5);
    EXPECT_EQ(click->mPanning, -300);
    EXPECT_EQ(click->mXMLAttributes.at("volume"), "0.5");
    EXPECT_DOUBLE_EQ(Sound("SOUND_pop")->mVolume, -1.0);
    EXPECT_EQ(Sound("SOUND_pop")->mPath, "sounds/x/pop.ogg");

    ResourceManager::ImageRes* logo = Image("IMG_logo");
    EXPECT_EQ(logo->mPath, "images/x/logo.png");
    EXPECT_TRUE(logo->mPurgeBits); // flags act by being there
    EXPECT_FALSE(logo->mPalletize);
    EXPECT_TRUE(logo->mA4R4G4B4);
    EXPECT_FALSE(logo->mA8R8G8B8);
    EXPECT_TRUE(logo->mMinimizeSubdivisions);
    EXPECT_TRUE(logo->mDDSurface);
    EXPECT_EQ(logo->mAlphaImage, "images/logo_a");
    EXPECT_EQ(logo->mAlphaGridImage, "images/grid");
    EXPECT_EQ(logo->mAlphaColor, 0xFF8000);
    EXPECT_EQ(logo->mVariant, "v2");
    EXPECT_EQ(logo->mRows, 2);
    EXPECT_EQ(logo->mCols, 4);
    EXPECT_EQ(logo->mAnimInfo.mKind, ANIM_LOOP);
    EXPECT_EQ(logo->mAnimInfo.mFrameDelay, 3);
    EXPECT_EQ(logo->mAnimInfo.mFrameMap, std::vector<int>{0});
    EXPECT_EQ(logo->mAnimInfo.mPerFrameDelays, std::vector<int>{5});
    EXPECT_EQ(Image("IMG_SCREEN")->mPath, "!program");
    EXPECT_TRUE(Image("IMG_SCREEN")->mFromProgram);
    EXPECT_FALSE(Image("IMG_CLICK")->mPurgeBits);
    EXPECT_TRUE(Image("IMG_CLICK")->mPalletize);

    ResourceManager::FontRes* title = FontEntry("IMG_TITLE");
    EXPECT_TRUE(title->mSysFont);
    EXPECT_EQ(title->mPath, "Liberation Sans");
    EXPECT_EQ(title->mSize, 12);
    EXPECT_TRUE(title->mBold && title->mShadow && !title->mItalic);
    EXPECT_EQ(FontEntry("IMG_COPY")->mPath, "!ref:TITLE"); // a '!' path takes no folder
    EXPECT_EQ(FontEntry("IMG_BIG")->mPath, "images/fonts/big.txt");

    // Group names join without regard to case, in manifest order.
    std::vector<std::string> ids;
    for (ResourceManager::BaseRes* res : mManager->mResGroupMap.at("soundfx"))
        ids.push_back(res->mId);
    EXPECT_EQ(ids, (std::vector<std::string>{"SOUND_CLICK", "SOUND_pop", "IMG_LAST"}));
}

TEST_F(Resources, SoundGroupLoadsOneEntryPerCall)
{
    ASSERT_TRUE(Read(Manifest("<Resources id=\"SoundFX\">\n"
                              "<Sound id=\"A\" path=\"a.wav\" volume=\"0\"/>\n"
                              "<Sound id=\"B\" path=\"b.wav\"/>\n"
                              "<Sound id=\"D\" path=\"d.wav\" pan=\"40\"/>\n"
                              "<Sound id=\"C\" path=\"c.missing\"/>\n"
                              "<Sound id=\"E\" path=\"e.wav\"/>\n"
                              "</Resources>\n")));
    mManager->BeginGroupLoad("SOUNDFX");
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(mManager->LoadNextInGroup()) << i;
    EXPECT_FALSE(mManager->LoadNextInGroup());
    EXPECT_TRUE(mManager->HadError());
    EXPECT_EQ(mManager->ErrorText(), "Failed to load sound: c.missing");
    // A failure stops the group until it is begun again.
    EXPECT_FALSE(mManager->LoadNextInGroup());
    EXPECT_EQ(Sound("E")->mSoundId, -1);

    int a = mManager->SoundOrThrow("A");
    EXPECT_DOUBLE_EQ(mSounds->mVolumes.at(a), 0.0); // volume 0 is a volume
    EXPECT_EQ(mSounds->mVolumes.count(mManager->SoundOrThrow("B")), 0u);
    EXPECT_EQ(mSounds->mPans.at(mManager->SoundOrThrow("D")), 40);
    try
    {
        mManager->SoundOrThrow("E");
        ADD_FAILURE() << "no exception";
    }
    catch (const ResourceManagerException& e)
    {
        // The error still recorded is the one the exception carries.
        EXPECT_EQ(e.mWhat, "Failed to load sound: c.missing");
    }

    // Begun again, the loaded entries are passed over and the failed one is
    // tried first.
    mManager->BeginGroupLoad("SoundFX");
    EXPECT_FALSE(mManager->LoadNextInGroup());
    EXPECT_EQ(mSounds->mLoaded.size(), 3u);

    // Freeing the group unloads its sounds; they can be loaded again.
    mManager->FreeGroup("SoundFX");
    EXPECT_TRUE(mSounds->mLoaded.empty());
    EXPECT_EQ(Sound("A")->mSoundId, -1);
    mSounds->mFreeSlots = 0;
    EXPECT_FALSE(mManager->LoadGroup("SoundFX"));
    EXPECT_EQ(mManager->ErrorText(), "Out of free sound ids");
}

TEST_F(Resources, GettersThrowForWhatIsNotLoaded)
{
    ASSERT_TRUE(Read(
        Manifest("<Resources id=\"G\"><Sound id=\"S\" path=\"s.wav\"/>"
                 "<Image id=\"P\" path=\"!program\"/><Font id=\"F\" path=\"!ref:NONE\"/></Resources>\n")));
    struct Case
    {
        std::function<void()> mCall;
        const char* mText;
    } cases[] = {
        {[&] { mManager->SoundOrThrow("S"); }, "Sound resource not found: S"},
        {[&] { mManager->ImageOrThrow("P"); }, "Image resource not found: P"},
        {[&] { mManager->ImageOrThrow("nothing"); }, "Image resource not found: nothing"},
        {[&] { mManager->FontOrThrow("F"); }, "Font resource not found: F"},
    };
    for (const Case& c : cases)
    {
        mManager->BeginGroupLoad("none"); // clears the error
        try
        {
            c.mCall();
            ADD_FAILURE() << c.mText;
        }
        catch (const ResourceManagerException& e)
        {
            EXPECT_EQ(e.mWhat, c.mText);
        }
        EXPECT_TRUE(mManager->HadError());
    }
    EXPECT_EQ(mManager->FindFont("F"), nullptr);
    EXPECT_EQ(mManager->FindFont("nothing"), nullptr);

    // With the option, a program's own entry that is not loaded is empty.
    mManager->mAllowMissingProgramResources = true;
    EXPECT_EQ(mManager->ImageOrThrow("P").GetImage(), nullptr);

    // A group no manifest named loads nothing and succeeds.
    EXPECT_TRUE(mManager->LoadGroup("NoSuchGroup"));
    // A reference to a font that is not loaded.
    EXPECT_FALSE(mManager->LoadGroup("G"));
    EXPECT_EQ(mManager->ErrorText(), "Ref font not found: NONE");
}

TEST_F(Resources, PicturesLoadWithTheirAlphaAndPreparation)
{
    WritePicture("sheet.png", 128, 64, 0xFF102030);
    WritePicture("grid.png", 32, 32, 0xFF000080);
    WritePicture("narrow.png", 30, 32, 0xFF000080);
    WritePicture("mask.png", 128, 64, 0xFF000040);
    ASSERT_TRUE(Read(Manifest(
        "<Resources id=\"Pics\">\n"
        "<Image id=\"SHEET\" path=\"sheet.png\" alphagrid=\"grid.png\" rows=\"2\" cols=\"4\" "
        "nopal=\"\" a8r8g8b8=\"\" anim=\"once\"/>\n"
        "<Image id=\"SCREEN\" path=\"!program\"/>\n"
        "<Image id=\"MASKED\" path=\"sheet.png\" variant=\"m\" alphaimage=\"mask.png\" nopal=\"\"/>\n"
        "</Resources>\n"
        "<Resources id=\"Bad\"><Image id=\"NARROW\" path=\"sheet.png\" variant=\"n\" "
        "alphagrid=\"narrow.png\" rows=\"2\" cols=\"4\"/></Resources>\n"
        "<Resources id=\"Gone\"><Image id=\"GONE\" path=\"gone.png\"/></Resources>\n")));
    ASSERT_TRUE(mManager->LoadGroup("Pics")) << mManager->ErrorText();

    MemoryImage* sheet = mManager->ImageOrThrow("SHEET");
    ASSERT_NE(sheet, nullptr);
    uint32_t* bits = sheet->GetPixels();
    ASSERT_NE(bits, nullptr);
    // Every one of the eight cells took the grid's blue as alpha.
    for (int cell = 0; cell < 8; ++cell)
    {
        int x = (cell % 4) * 32 + 5, y = (cell / 4) * 32 + 7;
        EXPECT_EQ(bits[y * 128 + x] >> 24, 0x80u) << cell;
    }
    EXPECT_EQ(sheet->mNumRows, 2);
    EXPECT_EQ(sheet->mNumCols, 4);
    ASSERT_NE(sheet->mAnimation, nullptr);
    EXPECT_EQ(sheet->mAnimation->mKind, ANIM_ONCE);
    EXPECT_EQ(sheet->mAnimation->mFrameCount, 4);
    EXPECT_TRUE(sheet->mTextureFlags & TEXTURE_A8R8G8B8);

    MemoryImage* masked = mManager->ImageOrThrow("MASKED");
    ASSERT_NE(masked, sheet); // another variant is another picture
    EXPECT_EQ(masked->GetPixels()[100] >> 24, 0x40u);
    EXPECT_THROW(mManager->ImageOrThrow("SCREEN"), ResourceManagerException);

    mManager->BeginGroupLoad("Bad");
    EXPECT_FALSE(mManager->LoadNextInGroup());
    EXPECT_EQ(mManager->ErrorText(), "GridAlphaImage size mismatch between sheet.png and narrow.png");
    EXPECT_FALSE(mManager->LoadGroup("Gone"));
    EXPECT_EQ(mManager->ErrorText(), "Failed to load image: gone.png");
}

TEST_F(Resources, RedefinitionOptionTakesOverTheExistingEntry)
{
    mManager->mAllowAlreadyDefinedResources = true;
    ASSERT_TRUE(Read(Manifest("<Resources id=\"A\"><Sound id=\"S\" path=\"one.wav\"/>"
                              "<Sound id=\"S\" path=\"two.wav\" volume=\"0.25\"/></Resources>\n")))
        << mManager->ErrorText();
    EXPECT_EQ(Sound("S")->mPath, "two.wav");
    EXPECT_DOUBLE_EQ(Sound("S")->mVolume, 0.25);
    EXPECT_EQ(mManager->mResGroupMap.at("A").size(), 1u);

    // A later entry's own failure is no redefinition, whatever came before.
    ResourceManager manager(mApp);
    manager.mAllowAlreadyDefinedResources = true;
    mScratch.Write("work/res.xml",
                   Manifest("<Resources id=\"A\"><Font id=\"F\" path=\"a\"/><Font id=\"F\" path=\"b\"/>"
                            "<Font id=\"G\"/></Resources>\n"));
    EXPECT_FALSE(manager.LoadManifest("res.xml"));
    EXPECT_EQ(manager.ErrorText(), "No path specified. on Line 3 in File 'res.xml'");
}
