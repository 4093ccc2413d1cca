// What the widget tree and the stock controls ask of the running
// application: the pointer's shape, a step of the message pump while a
// modal dialog waits, closing a dialog, and answering dialogs nobody else
// listens to. The application object sets gWidgetHost when it starts.
#pragma once

#include "framework/display/DisplayHost.h"
#include "framework/widgets/DialogListener.h"

namespace Vesk
{

enum CursorKind
{
    CURSOR_ARROW = 0,
    CURSOR_HAND_CUSTOM = 1,
    CURSOR_GRAB_CUSTOM = 2,
    CURSOR_IBEAM = 3,
    CURSOR_NO = 4,
    CURSOR_SIZE_ALL = 5,
    CURSOR_SIZE_NE_SW = 6,
    CURSOR_SIZE_N_S = 7,
    CURSOR_SIZE_NW_SE = 8,
    CURSOR_SIZE_W_E = 9,
    CURSOR_BUSY = 10,
    CURSOR_HIDDEN = 11,
    CURSOR_IMAGE = 12,
    NUM_CURSORS = 13
};

class WidgetHost : public DisplayHost, public DialogListener
{
public:
    virtual void SetCursorKind(CursorKind theKind) = 0;
    // One step of the message pump; false once the program is shutting down.
    virtual bool PumpStep(bool& updated) = 0;
    virtual bool CloseDialogById(int theId) = 0;
};

// The running application's host, or null.
extern WidgetHost* gWidgetHost;

} // namespace Vesk
