// Receiver of the yes/no answers of the framework's stock dialogs.
#pragma once

namespace Vesk
{

class DialogListener
{
public:
    virtual ~DialogListener() {}
    virtual void OnDialogButtonPressed(int theDialogId, int theButtonId) = 0;
    virtual void OnDialogButtonClicked(int theDialogId, int theButtonId) = 0;
};

} // namespace Vesk
