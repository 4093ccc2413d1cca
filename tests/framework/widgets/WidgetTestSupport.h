// Helpers of the widget tests: an application object for the pictures and
// cursors, a widget that logs every callback it receives, and a font of
// fixed metrics that draws each character as a filled cell.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

namespace WidgetTest
{

// The application object of the test program, whose pump steps run a
// script instead of the window's messages.
class ScriptedApp : public Vesk::VeskAppBase
{
public:
    std::function<bool()> mPump;

    bool PumpStep(bool& updated) override
    {
        updated = false;
        return mPump ? mPump() : false;
    }
};

// One application object for the whole test program: pictures register
// with it and the widgets' cursor calls reach it.
inline ScriptedApp& App()
{
    static ScriptedApp* gApp = [] {
        setenv("QUOBBLE_MESSAGE_BOXES", "log", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return new ScriptedApp();
    }();
    return *gApp;
}

typedef std::vector<std::string> Log;

// A widget that appends "<name> <callback> <arguments>" to a shared log.
class Probe : public Vesk::Widget
{
public:
    std::string mName;
    Log* mLog;
    int mUpdates = 0;
    int mDraws = 0;

    Probe(const std::string& theName, Log* theLog, int theX = 0, int theY = 0, int theWidth = 0,
          int theHeight = 0)
        : mName(theName), mLog(theLog)
    {
        mX = theX;
        mY = theY;
        mWidth = theWidth;
        mHeight = theHeight;
    }

    void Note(const std::string& theText)
    {
        if (mLog)
            mLog->push_back(mName + " " + theText);
    }
    static std::string At(int theX, int theY)
    {
        return std::to_string(theX) + "," + std::to_string(theY);
    }

    void Update() override
    {
        Widget::Update();
        ++mUpdates;
    }
    void Draw(Vesk::Graphics*) override { ++mDraws; }
    void MouseEnter() override { Note("enter"); }
    void MouseLeave() override { Note("leave"); }
    void MouseMove(int x, int y) override { Note("move " + At(x, y)); }
    void MouseDrag(int x, int y) override { Note("drag " + At(x, y)); }
    void MouseDown(int x, int y, int theCount) override
    {
        Note("down " + At(x, y) + " " + std::to_string(theCount));
        Widget::MouseDown(x, y, theCount);
    }
    void MouseUp(int x, int y, int theCount) override
    {
        Note("up " + At(x, y) + " " + std::to_string(theCount));
        Widget::MouseUp(x, y, theCount);
    }
    void MouseWheel(int theNotches) override { Note("wheel " + std::to_string(theNotches)); }
    void KeyDown(int theKey) override
    {
        Note("keydown " + std::to_string(theKey));
        Widget::KeyDown(theKey);
    }
    void KeyUp(int theKey) override { Note("keyup " + std::to_string(theKey)); }
    void KeyChar(char theChar) override { Note("char " + std::to_string((int)(unsigned char)theChar)); }
    void OnFocusGained() override
    {
        Widget::OnFocusGained();
        Note("focus");
    }
    void OnFocusLost() override
    {
        Widget::OnFocusLost();
        Note("blur");
    }
};

// Every character is 6 pixels wide; ascent 8, height 10.
class CellFont : public Vesk::Font
{
public:
    std::vector<std::string> mDrawn;

    CellFont()
    {
        mFontAscent = 8;
        mFontHeight = 10;
    }
    CellFont(const CellFont& theOther) : Font(theOther) {}

    int TextWidth(const std::string& theText) override { return 6 * (int)theText.size(); }
    void DrawText(Vesk::Graphics* g, int theX, int theY, const std::string& theText, const Vesk::Color& theColor,
                  const Vesk::Rect&) override
    {
        std::ostringstream aText;
        aText << theText << "@" << theX << "," << theY << " rgba(" << theColor.mRed << "," << theColor.mGreen << ","
              << theColor.mBlue << "," << theColor.mAlpha << ")";
        mDrawn.push_back(aText.str());
        Vesk::Graphics aCells(*g);
        aCells.SetColor(theColor);
        for (size_t i = 0; i < theText.size(); ++i)
            if (theText[i] != ' ')
                aCells.FillRectangle(theX + 6 * (int)i, theY - mFontAscent, 5, mFontHeight);
    }
    Vesk::Font* Clone() override { return new CellFont(*this); }
};

inline std::string Join(const Log& theLog)
{
    std::string aText;
    for (const std::string& aLine : theLog)
        aText += aLine + "\n";
    return aText;
}

// The order of a container's children by name.
inline std::string Order(Vesk::WidgetContainer& theContainer)
{
    std::string aText;
    for (Vesk::Widget* aChild : theContainer.mChildren)
        aText += static_cast<Probe*>(aChild)->mName;
    return aText;
}

} // namespace WidgetTest
