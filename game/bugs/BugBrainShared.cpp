#include "game/bugs/BugBrainShared.h"

#include <cmath>

#include "game/bugs/BugImg.h"
#include "game/bugs/BugKeys.h"
#include "game/shell/KeyModifier.h"
#include "game/bugs/BugObj.h"
#include "game/shell/GameRandom.h"

namespace
{
const float kPi = 3.1415927f;


float Radians(float degrees) { return degrees * kPi / 180.0f; }
} // namespace

void RetireBug(BugObj* bug)
{
    bug->BugObj::Retire();
    bug->PlaySequence(bug->mLeaveSequence);
}

void BuildLeaveSequence(BugObj* bug, int leaveEvent)
{
    KeyFrame* fade = NewKey(45);
    Keyed(fade, PARAM_ALPHA, 0, MOD_INTERPOLATE);
    Keyed(fade, PARAM_SCALE_X, 0, MOD_INTERPOLATE);
    Keyed(fade, PARAM_SCALE_Y, 0, MOD_INTERPOLATE);
    KeyFrame* end = NewKey(1, leaveEvent);
    Keyed(end, PARAM_ALPHA, -1, MOD_INTERPOLATE);
    Keyed(end, PARAM_SCALE_X, -1, MOD_INTERPOLATE);
    Keyed(end, PARAM_SCALE_Y, -1, MOD_INTERPOLATE);
    bug->mLeaveSequence = AddKeySequence(bug, {fade, end});
}

bool StunBodyA(BugObj* bug, int kind, int frames)
{
    if (bug->BugObj::Stun(kind, frames) && bug->mSprite && kind >= STUN_DANCE && kind <= STUN_SHOCKED)
        bug->mSprite->Command(98 + 2 * kind, frames, 0);
    return false;
}

void SendStunEnd(BugObj* bug, int oldKind, bool answerShock)
{
    if (!bug->mSprite)
        return;
    if (oldKind == STUN_DANCE || oldKind == STUN_DAZED || (answerShock && oldKind == STUN_SHOCKED))
        bug->mSprite->Command(99 + 2 * oldKind, 0, 0);
}

int EndStunBodyC(BugObj* bug)
{
    if (bug->mAlive)
        SendStunEnd(bug, bug->BugObj::EndStun(), true);
    return 0;
}

int EndStunBodyB(BugObj* bug)
{
    if (bug->mAlive)
        SendStunEnd(bug, bug->BugObj::EndStun(), false);
    return 0;
}

void BuildFlyerDeath(BugObj* bug, DeathKeys* keys, int deathEvent, float gravity)
{
    KeyFrame* k1 = NewKey(550);
    SetKeyEndWhenAbove(k1, PARAM_Y, 1040);
    VelocityKeyed(k1, PARAM_X, 0, 4.8f, 0, 0, 1);
    VelocityKeyed(k1, PARAM_Y, 0, 4.8f, 0, -gravity, 1);
    Keyed(k1, PARAM_SCALE_X, 0.2f, MOD_INTERPOLATE);
    Keyed(k1, PARAM_SCALE_Y, 0.2f, MOD_INTERPOLATE);
    Keyed(k1, PARAM_ROTATION, 0, MOD_INTERPOLATE);

    KeyFrame* k2 = NewKey(100, deathEvent);
    Keyed(k2, PARAM_X, 0, MOD_SET);
    Keyed(k2, PARAM_Y, 0, MOD_INTERPOLATE);
    Keyed(k2, PARAM_ALPHA, 1, MOD_INTERPOLATE);
    Keyed(k2, PARAM_SCALE_X, 0, MOD_INTERPOLATE);
    Keyed(k2, PARAM_SCALE_Y, 0, MOD_INTERPOLATE);
    Keyed(k2, PARAM_ROTATION, (GameRandom() & 1) ? 24 * kPi : -24 * kPi, MOD_SET);

    KeyFrame* k3 = NewKey(1);
    SetKeyDeleteAtEnd(k3);
    Keyed(k3, PARAM_X, 0, MOD_SET);
    Keyed(k3, PARAM_Y, 0, MOD_SET);
    Keyed(k3, PARAM_ALPHA, -1, MOD_INTERPOLATE);
    Keyed(k3, PARAM_SCALE_X, 0, MOD_SET);
    Keyed(k3, PARAM_SCALE_Y, -0.6f, MOD_SET);

    keys->mKeys[0] = k1;
    keys->mKeys[1] = k2;
    keys->mKeys[2] = k3;
    bug->mDeathSequence = AddKeySequence(bug, {k1, k2, k3});
}

void BuildCrawlerDeath(BugObj* bug, DeathKeys* keys, int deathEvent, float gravity)
{
    float speed = bug->mParams[PARAM_SPEED] + 3.2f;
    KeyFrame* k1 = NewKey(550, 0, 1);
    SetKeyEndWhenAbove(k1, PARAM_Y, 1040);
    VelocityKeyed(k1, PARAM_X, bug->mParams[PARAM_X], speed, 1, 0, 1);
    VelocityKeyed(k1, PARAM_Y, bug->mParams[PARAM_Y], speed, 0, -gravity, 1);
    Keyed(k1, PARAM_ROTATION, 0, MOD_INTERPOLATE);

    KeyFrame* k2 = NewKey(100, deathEvent);
    Keyed(k2, PARAM_X, 0, MOD_SET);
    Keyed(k2, PARAM_Y, 0, MOD_INTERPOLATE);
    Keyed(k2, PARAM_ALPHA, 1, MOD_INTERPOLATE);
    Keyed(k2, PARAM_ROTATION, 0, MOD_SET);

    KeyFrame* k3 = NewKey(1);
    SetKeyDeleteAtEnd(k3);
    Keyed(k3, PARAM_X, 0, MOD_SET);
    Keyed(k3, PARAM_Y, 0, MOD_SET);
    Keyed(k3, PARAM_ALPHA, -1, MOD_INTERPOLATE);
    Keyed(k3, PARAM_ROTATION, 0, MOD_SET);

    keys->mKeys[0] = k1;
    keys->mKeys[1] = k2;
    keys->mKeys[2] = k3;
    bug->mDeathSequence = AddKeySequence(bug, {k1, k2, k3});
}

void SetDeathPositions(BugObj* bug, DeathKeys* keys)
{
    float x = bug->mParams[PARAM_X];
    float y = bug->mParams[PARAM_Y];
    SetKeyValue(keys->mKeys[1], PARAM_X, x);
    SetKeyValue(keys->mKeys[1], PARAM_Y, y);
    SetKeyValue(keys->mKeys[2], PARAM_X, x);
    SetKeyValue(keys->mKeys[2], PARAM_Y, y + 20);
}

int LaunchKill(BugObj* bug, DeathKeys* keys, bool chain, bool animate, bool mark, float speedAdd)
{
    if (bug->BugObj::Kill(chain, animate, mark) == 0)
        return 0;
    float theta = Radians(static_cast<float>(80 + GameRandom() % 21));
    float speed = bug->mParams[PARAM_SPEED] + speedAdd;
    SetKeyVelocity(keys->mKeys[0], PARAM_X, speed, std::cos(theta));
    SetKeyVelocity(keys->mKeys[0], PARAM_Y, speed, std::sin(theta));
    SetKeyValue(keys->mKeys[0], PARAM_ROTATION, bug->mParams[PARAM_ROTATION]);
    BugObj::RequestSound(20, static_cast<int>(GameRandom() & 1));
    return 1;
}

int CrawlerKill(BugObj* bug, DeathKeys* keys, bool chain, bool animate, bool mark, int angleBase, int angleRange,
                float speedAdd, bool key3SpinEnd)
{
    if (bug->BugObj::Kill(chain, animate, mark) == 0)
        return 0;
    float theta = Radians(static_cast<float>(angleBase + static_cast<int>(GameRandom() % static_cast<unsigned>(angleRange))));
    float speed = bug->mParams[PARAM_SPEED] + speedAdd;
    SetKeyVelocity(keys->mKeys[0], PARAM_X, speed, std::cos(theta));
    SetKeyVelocity(keys->mKeys[0], PARAM_Y, speed, std::sin(theta));
    float r = bug->mParams[PARAM_ROTATION];
    float spinEnd = (GameRandom() & 1) ? r + 16 * kPi : r - 16 * kPi;
    SetKeyValue(keys->mKeys[0], PARAM_ROTATION, r);
    SetKeyValue(keys->mKeys[1], PARAM_ROTATION, spinEnd);
    SetKeyValue(keys->mKeys[2], PARAM_ROTATION, key3SpinEnd ? spinEnd : r);
    return 1;
}
