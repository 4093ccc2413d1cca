// The playback dialog asking for a time before the end of the demo to jump
// to ("h:m:s", "m:s" or "s"); the text starts as the last one entered, all
// of it selected so that typing replaces it.
#pragma once

#include <string>

#include "framework/widgets/Dialog.h"

namespace Vesk
{

class DemoJumpDialog : public Dialog
{
public:
    std::string mText;
    bool mAllSelected = false;

public:
    DemoJumpDialog(int theId, const std::string& theText);

    void Draw(Graphics* g) override;
    void KeyChar(char theChar) override;
    void KeyDown(int theKey) override;

    // The seconds the text names: its ':'-separated pieces folded as
    // T x 60 + piece.
    static int SecondsOf(const std::string& theText);
};

} // namespace Vesk
