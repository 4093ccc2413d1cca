// The application's resource manifest: loading it at start-up and showing
// the resource manager's error.
#include "framework/app/VeskAppBase.h"
#include "framework/app/ResourceManager.h"

namespace Vesk
{

void VeskAppBase::LoadResourceList()
{
    if (!mResourceManager->LoadManifest("properties\\resources.xml"))
        ReportResourceError(true);
}

void VeskAppBase::ReportResourceError(bool exitAfter)
{
    ShowError(mResourceManager->ErrorText());
    if (exitAfter)
        ExitProcessClean(kExitStartFailed);
}

} // namespace Vesk
