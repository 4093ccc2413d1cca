// The quobble program until the game arrives: a window on the framework's
// product layer with one widget, run until it is closed.
#include "framework/app/VeskApp.h"
#include "framework/app/Widget.h"
#include "framework/app/WidgetManager.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Graphics.h"

namespace
{
class FieldWidget : public Vesk::Widget
{
public:
    void Draw(Vesk::Graphics* g) override
    {
        g->SetColor(Vesk::Color(24, 96, 40));
        g->FillRectangle(0, 0, mWidth, mHeight);
        g->SetColor(Vesk::Color(120, 80, 30));
        for (int x = 0; x <= mWidth; x += mWidth / 8)
            g->FillRectangle(x - 2, 0, 4, mHeight);
        for (int y = 0; y <= mHeight; y += mHeight / 6)
            g->FillRectangle(0, y - 2, mWidth, 4);
    }
};

class PlaceholderApp : public Vesk::VeskApp
{
public:
    FieldWidget mField;

    PlaceholderApp()
    {
        mRegistryKey = "Kelvex\\Quobble";
        mProductName = "Quobble";
        mTitle = "Quobble";
        mWidth = 800;
        mHeight = 600;
        mIsWindowed = true;
    }
    ~PlaceholderApp() override { mWidgetManager->RemoveWidget(&mField); }

    void Init() override
    {
        Vesk::VeskAppBase::Init();
        mField.Resize(0, 0, mWidth, mHeight);
        mWidgetManager->AddWidget(&mField);
    }
};
} // namespace

int main()
{
    PlaceholderApp app;
    app.Init();
    app.Start();
    return 0;
}
