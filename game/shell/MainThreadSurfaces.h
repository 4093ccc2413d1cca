// Display surfaces are built on the main thread only: pictures made on the
// loading thread (the fonts' glyph strips) get their pixels there and their
// surfaces when the main thread takes over after loading.
#pragma once

namespace Vesk
{
class DDImage;
}

class MainThreadSurfaces
{
public:
    // Builds at once on the main thread; queues the picture on any other.
    static void Build(Vesk::DDImage* picture);
    // Main thread: builds every queued surface.
    static void BuildQueued();
    static int QueuedCount();
};
