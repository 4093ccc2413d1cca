// Operations the bug behaviours share with one body: retiring through the
// leave sequence, the stun and end-of-stun bodies, the death sequences of
// flyers, crawlers and chain segments and the kills that launch them.
#pragma once

class BugObj;
class KeyFrame;

struct DeathKeys
{
    KeyFrame* mKeys[3] = {nullptr, nullptr, nullptr};
};

// Retire of every brain: alive off, then the leave sequence.
void RetireBug(BugObj* bug);
// 45 frames fading and shrinking to nothing, then the leave event.
void BuildLeaveSequence(BugObj* bug, int leaveEvent);

// Stun body A: the stun, then sprite command 100/102/104 for kind 1/2/3.
bool StunBodyA(BugObj* bug, int kind, int frames);
// End-of-stun body C answers kinds 1, 2 and 3 (101, 103, 105); body B only 1
// and 2. Both act only while the bug is alive.
int EndStunBodyC(BugObj* bug);
int EndStunBodyB(BugObj* bug);
// Sends the end command of an old stun kind (1..3) to the bug's sprite.
void SendStunEnd(BugObj* bug, int oldKind, bool answerShock);

// The flyers' death sequence: up and off under gravity, spinning +-24 pi.
void BuildFlyerDeath(BugObj* bug, DeathKeys* keys, int deathEvent, float gravity);
// The crawlers' and chain segments' death sequence.
void BuildCrawlerDeath(BugObj* bug, DeathKeys* keys, int deathEvent, float gravity);
// On the death event: key 2 at the bug's position, key 3 20 units lower.
void SetDeathPositions(BugObj* bug, DeathKeys* keys);

// Flyers' kill: BugObj::Kill, then the launch at 80..100 degrees with the
// bug's speed + speedAdd, and sound 20.
int LaunchKill(BugObj* bug, DeathKeys* keys, bool chain, bool animate, bool mark, float speedAdd);
// Crawlers' kill: the launch at base..base+range degrees and a spin of
// eight turns either way; key 3 takes key 2's rotation when asked.
int CrawlerKill(BugObj* bug, DeathKeys* keys, bool chain, bool animate, bool mark, int angleBase, int angleRange,
                float speedAdd, bool key3SpinEnd);
