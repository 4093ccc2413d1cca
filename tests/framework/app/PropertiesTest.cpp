// Properties files through the application: the later file wins, texts
// replace the built-in defaults, and a broken file is reported.
#include "AppFixture.h"

namespace
{
class Properties : public AppEnvironment
{
protected:
    void SetUp() override
    {
        AppEnvironment::SetUp();
        mkdir(mScratch.Path("work/properties").c_str(), 0700);
    }
};
} // namespace

TEST_F(Properties, LaterFilesWinExceptForLists)
{
    mScratch.Write("work/properties/a.xml", "<Properties>"
                                            "<String id=\"FATAL_ERROR\">Erreur</String>"
                                            "<Boolean id=\"DefaultWindowed\">yes</Boolean>"
                                            "<Integer id=\"Count\">3</Integer>"
                                            "<Double id=\"Scale\">1.5</Double>"
                                            "<StringArray id=\"List\"><String>a</String></StringArray>"
                                            "</Properties>");
    mScratch.Write("work/properties/b.xml", "<Properties>"
                                            "<String id=\"FATAL_ERROR\"></String>"
                                            "<Boolean id=\"DefaultWindowed\">false</Boolean>"
                                            "<Integer id=\"Count\">4</Integer>"
                                            "<Double id=\"Scale\">2.5</Double>"
                                            "<StringArray id=\"List\"><String>b</String></StringArray>"
                                            "</Properties>");
    TestBaseApp app;
    ASSERT_TRUE(app.LoadPropertiesFile("properties\\a.xml", false));
    EXPECT_EQ(app.PropertyText("FATAL_ERROR", "FATAL ERROR"), "Erreur");
    ASSERT_TRUE(app.LoadPropertiesFile("properties/b.xml", false));
    // An empty text is a value, not a missing one.
    EXPECT_EQ(app.PropertyText("FATAL_ERROR", "FATAL ERROR"), "");
    EXPECT_FALSE(app.PropertyBool("DefaultWindowed", true));
    EXPECT_EQ(app.mIntProperties["Count"], 4);
    EXPECT_DOUBLE_EQ(app.mDoubleProperties["Scale"], 2.5);
    EXPECT_EQ(app.mStringVectorProperties["List"], std::vector<std::string>{"a"});
    EXPECT_TRUE(app.mErrors.empty());
}

TEST_F(Properties, BrokenFileIsReportedAndKeepsWhatCameBefore)
{
    mScratch.Write("work/properties/bad.xml", "<Properties>\n<String id=\"Title\">Kept</String>\n"
                                              "<Boolean id=\"Flag\">maybe</Boolean>\n</Properties>");
    TestBaseApp app;
    EXPECT_FALSE(app.LoadPropertiesFile("properties\\bad.xml", false));
    ASSERT_EQ(app.mErrors.size(), 1u);
    EXPECT_EQ(app.mErrors[0], "Invalid Boolean Value: 'MAYBE' on Line 3");
    EXPECT_EQ(app.PropertyText("Title", ""), "Kept");
}
