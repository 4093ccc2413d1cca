#include "game/shell/MainThreadSurfaces.h"

#include <windows.h>

#include <mutex>
#include <vector>

#include "framework/app/VeskAppBase.h"
#include "framework/display/DDImage.h"

namespace
{
std::mutex gQueueLock;
std::vector<Vesk::DDImage*> gQueued;

bool OnMainThread()
{
    // Before start-up has named its main thread everything runs on one.
    return !Vesk::gApplication || Vesk::gApplication->mPrimaryThreadId == 0 ||
           Vesk::gApplication->mPrimaryThreadId == GetCurrentThreadId();
}
} // namespace

void MainThreadSurfaces::Build(Vesk::DDImage* picture)
{
    if (!picture)
        return;
    if (OnMainThread())
    {
        picture->BuildSurface();
        return;
    }
    std::lock_guard<std::mutex> guard(gQueueLock);
    gQueued.push_back(picture);
}

void MainThreadSurfaces::BuildQueued()
{
    std::vector<Vesk::DDImage*> pictures;
    {
        std::lock_guard<std::mutex> guard(gQueueLock);
        pictures.swap(gQueued);
    }
    for (Vesk::DDImage* picture : pictures)
        picture->BuildSurface();
}

int MainThreadSurfaces::QueuedCount()
{
    std::lock_guard<std::mutex> guard(gQueueLock);
    return (int)gQueued.size();
}
