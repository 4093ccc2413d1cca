// Receiver of button events; the application object implements it with
// empty defaults so that a game only overrides what it needs.
#pragma once

namespace Vesk
{

class ButtonListener
{
public:
    virtual ~ButtonListener() {}
    virtual void OnButtonPressedCount(int theId, int theClickCount)
    {
        (void)theClickCount;
        OnButtonPressed(theId);
    }
    virtual void OnButtonPressed(int theId) { (void)theId; }
    virtual void OnButtonClicked(int theId) { (void)theId; }
    virtual void OnButtonHeld(int theId) { (void)theId; }
    virtual void OnButtonHover(int theId) { (void)theId; }
    virtual void OnButtonUnhover(int theId) { (void)theId; }
    virtual void OnButtonPointerMove(int theId, int theX, int theY)
    {
        (void)theId;
        (void)theX;
        (void)theY;
    }
};

} // namespace Vesk
