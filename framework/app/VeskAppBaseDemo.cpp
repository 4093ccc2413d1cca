// The demo entry points of the application object, on the path of a run
// that neither records nor plays: values from outside pass unchanged, and
// no demo file is read or written.
#include "framework/app/VeskAppBase.h"
#include "framework/services/Buffer.h"
#include "framework/services/Common.h"

namespace Vesk
{

bool VeskAppBase::LoadDemoFile(std::string& theError)
{
    if (!PathExists(mDemoFileName))
        theError = "Demo file not found: " + mDemoFileName;
    else
        theError = "Invalid demo file.";
    return false;
}

void VeskAppBase::SaveDemoFile() {}

void VeskAppBase::DemoWriteUpdateDelta() {}

bool VeskAppBase::DemoRecordDue()
{
    return false;
}

void VeskAppBase::ApplyDueDemoRecords() {}

void VeskAppBase::DemoExchangeBuffer(Buffer& theBuffer)
{
    (void)theBuffer;
}

void VeskAppBase::DemoExchangeString(std::string& theText)
{
    (void)theText;
}

void VeskAppBase::DemoExchangeBool(bool& theFlag)
{
    (void)theFlag;
}

void VeskAppBase::OnDemoPlaybackKey(int theChar)
{
    (void)theChar;
}

} // namespace Vesk
