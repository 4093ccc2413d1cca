// The button of a stock dialog: a ButtonWidget that can draw its looks as
// resizable boxes cut from one three-by-three component picture.
#pragma once

#include "framework/widgets/ButtonWidget.h"

namespace Vesk
{

class DialogButton : public ButtonWidget
{
public:
    Image* mComponentImage = nullptr;
    int mTranslateX = 1; // offset of the pressed look
    int mTranslateY = 1;
    int mTextOffsetX = 0;
    int mTextOffsetY = 0;

public:
    DialogButton(int theId, ButtonListener* theListener);

    void Draw(Graphics* g) override;
};

} // namespace Vesk
