// The framework's stock message dialog as the application object tracks it:
// an id, modality and the answer; its look and buttons are the widget set's.
#pragma once

#include <string>

#include "framework/app/ButtonListener.h"
#include "framework/app/Widget.h"

namespace Vesk
{

class DialogListener;

class Dialog : public Widget, public ButtonListener
{
public:
    int mId;
    bool mIsModal;
    std::string mTitle;
    std::string mBody;
    std::string mFooter;
    int mButtons;
    int mResult = -1;
    DialogListener* mDialogListener = nullptr;

public:
    Dialog(int theId, bool isModal, const std::string& theTitle, const std::string& theBody,
           const std::string& theFooter, int theButtons)
        : mId(theId), mIsModal(isModal), mTitle(theTitle), mBody(theBody), mFooter(theFooter),
          mButtons(theButtons)
    {
    }

    virtual int MeasureHeight(int theWidth) { return theWidth / 2; }
};

} // namespace Vesk
