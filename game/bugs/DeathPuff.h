// The puff of grey particles a bug leaves where it dies: one manual emitter
// per bug, all 20 particles released at once.
#pragma once

class BugObj;
class Emitter;

class DeathPuff
{
public:
    BugObj* mBug;
    Emitter* mEmitter;

    explicit DeathPuff(BugObj* bug);
    ~DeathPuff();

    void Burst(float x, float y);
};
