#include "SampleApp.h"

#include <cstdio>

#include "framework/widgets/WidgetManager.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"
#include "framework/services/Common.h"

void SampleWidget::Update()
{
    ++mUpdates;
}

void SampleWidget::Draw(Vesk::Graphics* g)
{
    ++mDraws;
    if (!mDrawsSomething)
        return;
    // Dark blue with a square that changes colour with every click.
    g->SetColor(Vesk::Color(20, 30, 90));
    g->FillRectangle(0, 0, mWidth, mHeight);
    static const Vesk::Color kColours[] = {Vesk::Color(230, 200, 40), Vesk::Color(40, 200, 90),
                                           Vesk::Color(220, 60, 60)};
    g->SetColor(kColours[mClicks % 3]);
    g->FillRectangle(mWidth / 2 - 60, mHeight / 2 - 60, 120, 120);
}

void SampleWidget::MouseDown(int, int, int)
{
    ++mClicks;
    MarkDirty();
}

void SampleWidget::KeyChar(char)
{
    ++mKeys;
    MarkDirty();
}

SampleApp::SampleApp()
{
    mRegistryKey = "Kelvex\\QuobbleSample";
    mProductName = "QuobbleSample";
    mTitle = "Quobble sample";
    mWidth = 640;
    mHeight = 480;
    mIsWindowed = true;
}

SampleApp::~SampleApp()
{
    if (mWidget)
    {
        mWidgetManager->RemoveWidget(mWidget);
        delete mWidget;
    }
}

void SampleApp::Init()
{
    Vesk::VeskAppBase::Init();
    if (mShutdown)
        return;
    mWidget = new SampleWidget();
    mWidget->Resize(0, 0, mWidth, mHeight);
    mWidgetManager->AddWidget(mWidget);
    mWidgetManager->SetFocus(mWidget);
}

void SampleApp::OnLoadingDone()
{
    std::printf("loading done at update %d\n", (int)mUpdateCount);
}

void SampleApp::PresentFrame(const Vesk::Rect* theRect)
{
    ++mPresents;
    Vesk::VeskApp::PresentFrame(theRect);
}

void SampleApp::OnInstanceMessage(int theType, LPARAM theParam)
{
    if (theType == 0)
    {
        ++mRaises;
        std::printf("raised by another copy\n");
        std::fflush(stdout);
    }
    Vesk::VeskApp::OnInstanceMessage(theType, theParam);
}

std::string SampleApp::Report() const
{
    return Vesk::FormatText("updates=%d draws=%d presents=%d widgetdraws=%d clicks=%d keys=%d raises=%d",
                            (int)mUpdateCount, (int)mDrawCount, mPresents, mWidget ? mWidget->mDraws : 0,
                            mWidget ? mWidget->mClicks : 0, mWidget ? mWidget->mKeys : 0, mRaises);
}
