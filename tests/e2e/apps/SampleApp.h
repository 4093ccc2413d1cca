// A small application on the framework's product layer with one widget, run
// by the end-to-end tests and the loop benchmark: it counts its updates,
// draws and presents and reports them when it ends.
#pragma once

#include "framework/app/VeskApp.h"
#include "framework/widgets/Widget.h"

class SampleWidget : public Vesk::Widget
{
public:
    int mUpdates = 0;
    int mDraws = 0;
    int mClicks = 0;
    int mKeys = 0;
    bool mDrawsSomething = true;

    void Update() override;
    void Draw(Vesk::Graphics* g) override;
    void MouseDown(int theX, int theY, int theClickCount) override;
    void KeyChar(char theChar) override;
};

class SampleApp : public Vesk::VeskApp
{
public:
    SampleWidget* mWidget = nullptr;
    int mPresents = 0;
    int mRaises = 0;

    SampleApp();
    ~SampleApp() override;

    void Init() override;
    void OnLoadingDone() override;
    void PresentFrame(const Vesk::Rect* theRect) override;
    void OnInstanceMessage(int theType, LPARAM theParam) override;

    // One line with the run's counters, for the tests.
    std::string Report() const;
};
