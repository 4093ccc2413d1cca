// Thin entry point until the lightning bolt lands: the two the rope owns.
#pragma once

class LightningBolt
{
public:
    explicit LightningBolt(int interval);

    void Start(int x1, int y1, int x2, int y2);
    void Update();
    void Stop();
};
