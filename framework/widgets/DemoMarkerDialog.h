// The playback dialog listing the markers still ahead in a played demo, each
// with its time before the end; choosing one (double-click, or Enter on the
// selected line) makes it the jump target.
#pragma once

#include <string>
#include <vector>

#include "framework/widgets/Dialog.h"

namespace Vesk
{

class DemoMarkerDialog : public Dialog
{
public:
    struct Line
    {
        std::string mText;
        int mUpdate;
    };

    std::vector<Line> mLines;
    int mSelected = 0;
    int mFirstShown = 0; // the list scrolls to keep the selected line in view
    // The update chosen, or -1 while none.
    int mChosenUpdate = -1;

public:
    DemoMarkerDialog(int theId, const std::vector<Line>& theLines);

    void Draw(Graphics* g) override;
    void MouseDown(int theX, int theY, int theClickCount) override;
    void KeyDown(int theKey) override;

    // The line under a point of the dialog, or -1.
    int LineAt(int theX, int theY);
    Rect LineRect(int theIndex);

private:
    void Choose(int theIndex);
    int ShownCount();
};

} // namespace Vesk
