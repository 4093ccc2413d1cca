// The seeds of the demo and resource-manifest fuzz targets, made by the
// writers the tests use. A mismatch fails; QUOBBLE_UPDATE_SEEDS=1 writes
// them again.
#include "DemoTestSupport.h"

#include <filesystem>

namespace
{
struct Seed
{
    std::string mTarget;
    std::string mName;
    std::string mBytes;
};

std::string DemoFileOf(DemoApp& theRecorder)
{
    Vesk::DemoFileContents contents;
    contents.mSeed = 99;
    contents.mProductVersion = "1.0.fuzz";
    contents.mMarkers = {{"start", 1}, {"end", 60}};
    contents.mLength = theRecorder.mUpdateCount;
    Vesk::Buffer stream = theRecorder.Stream();
    contents.mStream.assign(stream.DataPointer(), stream.DataPointer() + stream.ByteLength());
    std::vector<uint8_t> bytes = Vesk::BuildDemoFile(contents);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<Seed> Seeds()
{
    std::vector<Seed> seeds;
    {
        // Every record kind, dispatcher and inline ones.
        DemoApp app;
        app.mRecordingDemo = true;
        app.mRegistryKey = "Kelvex\\DemoFuzz";
        int value = 0;
        app.SettingReadInt("Value", value);
        app.SettingWriteInt("Value", 3);
        Vesk::Buffer data;
        app.ReadDataFile("data.bin", data);
        app.DataFileExists("data.bin");
        app.WriteDataFile("/nonexistent-folder/x/y.bin", "z", 1);
        std::string text = "exchanged";
        app.DemoExchangeString(text);
        app.mUpdateCount = 1;
        app.DemoWriteRecordStart(Vesk::REC_LOADED);
        app.DemoWriteRecordStart(Vesk::REC_DISPLAY);
        app.mDemoBuffer->PutByte(1);
        app.mDemoBuffer->PutByte(60);
        app.mUpdateCount = 5;
        app.DemoWriteMouse(100, 100, WM_MOUSEMOVE);
        app.DemoWriteMouse(110, 90, WM_LBUTTONDOWN);
        app.DemoWriteMouse(110, 90, WM_LBUTTONUP);
        app.mUpdateCount = 30;
        for (UINT message : {WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_ACTIVATEAPP, WM_SIZE})
        {
            app.QueueMessage(app.mHWnd, message, message == WM_ACTIVATEAPP ? 1 : 'K', 0);
            app.HandleQueuedMessages();
        }
        app.DemoWriteRecordStart(Vesk::REC_WHEEL);
        app.mDemoBuffer->PutBits((uint32_t)-2, 8);
        app.DemoWriteRecordStart(Vesk::REC_MOUSE_OUT);
        app.mUpdateCount = 60;
        app.DemoWriteRecordStart(Vesk::REC_CLOSE);
        seeds.push_back({"demo", "every-kind.dmo", DemoFileOf(app)});
        app.mRecordingDemo = false;
    }
    {
        DemoApp app;
        app.mRecordingDemo = true;
        app.mUpdateCount = 3;
        app.DemoWriteRecordStart(Vesk::REC_MOUSE_IN);
        seeds.push_back({"demo", "one-record.dmo", DemoFileOf(app)});
        app.mRecordingDemo = false;
    }
    seeds.push_back({"resources", "sounds.xml",
                     "<?xml version=\"1.0\"?>\n<ResourceManifest>\n<Resources id=\"SoundFX\">\n"
                     "<SetDefaults path=\"sounds\" idprefix=\"SOUND_\"/>\n"
                     "<Sound id=\"CLICK\" path=\"click\" volume=\"0.5\" pan=\"10\"/>\n</Resources>\n"
                     "</ResourceManifest>\n"});
    seeds.push_back(
        {"resources", "every-attribute.xml",
         "<ResourceManifest><Resources id=\"Pics\">\n"
         "<SetDefaults path=\"images/\" idprefix=\"IMG_\"/>\n"
         "<Image path=\"a.png\" nopal=\"\" a4r4g4b4=\"\" a8r8g8b8=\"\" minsubdivide=\"\" ddsurface=\"\" "
         "nobits=\"\" nobits3d=\"\" nobits2d=\"\" alphaimage=\"a_\" alphacolor=\"ff00ff\" variant=\"v\" "
         "alphagrid=\"g\" rows=\"2\" cols=\"3\" anim=\"pingpong\" framedelay=\"2\" begindelay=\"1\" "
         "enddelay=\"4\" perframedelay=\"1,2,,3\" framemap=\"0,1\"/>\n"
         "<Image path=\"!program\" id=\"SCREEN\"/>\n"
         "<Font id=\"SYS\" path=\"!sys:Liberation Sans\" size=\"10\" bold=\"\" italic=\"\" underline=\"\" "
         "shadow=\"\"/>\n<Font id=\"REF\" path=\"!ref:SYS\"/>\n"
         "<Font path=\"fonts/f.txt\" tags=\"a,b c\" image=\"images/f\"/>\n"
         "</Resources><Resources id=\"pics\"><Sound path=\"a\"/><Sound path=\"a\"/></Resources>"
         "</ResourceManifest>\n"});
    return seeds;
}
} // namespace

TEST_F(DemoEnvironment, FuzzSeedsAreCurrent)
{
    bool update = getenv("QUOBBLE_UPDATE_SEEDS") != nullptr;
    for (const Seed& seed : Seeds())
    {
        std::string path = std::string(QUOBBLE_SOURCE_DIR) + "/fuzz/" + seed.mTarget + "/seeds/" + seed.mName;
        if (update)
        {
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path, std::ios::binary) << seed.mBytes;
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, seed.mBytes) << path << " (QUOBBLE_UPDATE_SEEDS=1 writes it)";
    }
}
