#include "game/shell/KeyModifier.h"

#include <cmath>

#include "game/shell/GameRandom.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/ObjBase.h"

static const float kPi = 3.1415927f;
static const float kTwoPi = 6.2831855f;

KeyModifier::KeyModifier()
    : mArgB(0), mDirection(1), mNext(nullptr), mKindCode(0), mArgA(0), mArgC(0),
      mBlendedStep(0), mStepA(0), mAngle(0), mTable(nullptr), mValue(0), mRawAngle(0),
      mSavedB(0), mSavedA(0), mSavedC(0)
{
}

void KeyModifier::Init(int kind, const void* ref, float a, float b, float c)
{
    mKindCode = kind;
    mTable = static_cast<const float*>(ref);
    mArgA = mSavedA = a;
    mArgB = mSavedB = b;
    mArgC = mSavedC = c;
    mBlendedStep = -1;
    mStepA = a / 100;
    mAngle = 0;
}

void KeyModifier::Reset()
{
    mDirection = 1;
    mArgA = mSavedA;
    mArgB = mSavedB;
    mArgC = mSavedC;
    mBlendedStep = -1;
    mStepA = mArgA / 100;
}

bool KeyModifier::KeepsState() const
{
    switch (mKindCode)
    {
    case MOD_FACE_MOVEMENT: // averages with its last angle
    case MOD_PING_PONG:
    case MOD_TURN_ON:
    case MOD_DECAYING_SPIN: // its b decays
    case MOD_VELOCITY:      // its c is the running speed
        return true;
    default:
        return false;
    }
}

static float Degrees(float r)
{
    return r * 180 / kPi;
}

static float Radians(float d)
{
    return d * kPi / 180;
}

// A period below 1 would divide by zero: such a modifier never fires.
static bool EveryNFrames(float a)
{
    int n = (int)a;
    return n >= 1 && gFrameCounter % n == 0;
}

// Kinds 13 and 14 draw a whole number between b and c; scripts give the
// two ends in either order, and a reversed pair must not make the range
// empty (its size would wrap around).
static float DrawBetween(float b, float c)
{
    int lo = (int)b, hi = (int)c;
    if (hi < lo)
    {
        int t = hi;
        hi = lo;
        lo = t;
    }
    return (float)RandomInRange(hi, lo);
}

static float TurnBack(float degrees)
{
    return degrees < 0 ? degrees + 360 : degrees;
}

void ApplyModifier(KeyModifier* m, ObjBase* obj, int p, float t)
{
    KeyFrame* kf = obj->mCurrentKeyFrame;
    float& P = obj->mParams[p];
    float V = kf->mValues[p];
    float base = obj->mBaseParams[p];
    KeyFrame* N = kf->mNext;
    float heading = obj->mParams[PARAM_HEADING];
    float speed = obj->mParams[PARAM_SPEED];
    float x = obj->mParams[PARAM_X];
    float y = obj->mParams[PARAM_Y];
    float a = m->mArgA, b = m->mArgB, c = m->mArgC;

    switch (m->mKindCode)
    {
    case MOD_INTERPOLATE:
        if (N)
            P = (1 - t) * V + base + t * N->mValues[p];
        break;
    case MOD_WOBBLE:
        P += sinf(kPi * t * a + c) * V * b;
        break;
    case MOD_MOVE_Y:
        P -= sinf(heading) * speed;
        break;
    case MOD_MOVE_X:
        P += cosf(heading) * speed;
        break;
    case MOD_ADD:
        P += V;
        break;
    case MOD_FACE_MOVEMENT:
    {
        float theta = FAtan2Fwd(obj->mPrevY - y, x - obj->mPrevX);
        m->mRawAngle = theta;
        m->mValue = (theta + m->mValue) * 0.5f;
        obj->mParams[PARAM_ROTATION] = m->mValue;
        break;
    }
    case MOD_TURN_TO_NEXT:
    {
        if (!N)
            break;
        float theta = FAtan2(y - N->mValues[PARAM_Y], x - N->mValues[PARAM_X]);
        float s = FSign(theta - P);
        float theta2 = theta - s * kTwoPi;
        float target = fabsf(theta2 - P) < fabsf(theta - P) ? theta2 : theta;
        if (fabsf(P - target) > 0.001f)
            P -= FSign(target - P) * (kPi - fabsf(target - P)) / (speed * 2.6f + 1);
        else if (P > kTwoPi)
            P -= kTwoPi;
        else if (P < 0)
            P += kTwoPi;
        break;
    }
    case MOD_COUNT_UP:
        P += m->mStepA;
        if (b <= P)
        {
            P -= b;
            if ((int)P == 0)
                P = 0;
        }
        break;
    case MOD_COUNT_DOWN:
        P -= m->mStepA;
        if (P < 0)
            P += b;
        break;
    case MOD_PARENT_BLEND:
    {
        float e = obj->mParent ? obj->mParent->mProgress : 0;
        float s = (1 - e) * c + a * e;
        m->mBlendedStep = s;
        P += s / 100;
        if (b <= P)
            P -= b;
        break;
    }
    case MOD_PING_PONG:
        if (m->mDirection > 0)
        {
            m->mValue += m->mStepA;
            P = m->mValue;
            if (b <= m->mValue)
            {
                m->mDirection = -1;
                P = b - 1;
            }
        }
        else
        {
            m->mValue -= m->mStepA;
            P = m->mValue;
            if (m->mValue < c)
            {
                m->mDirection = 1;
                P = c;
            }
        }
        break;
    case MOD_RANDOM:
        if (EveryNFrames(a))
            P = DrawBetween(b, c);
        break;
    case MOD_RANDOM_HUNDREDTHS:
        if (EveryNFrames(a))
            P = DrawBetween(b, c) / 100;
        break;
    case MOD_TURN_BACK:
        if (EveryNFrames(a))
        {
            m->mAngle = TurnBack(Degrees(P) - b);
            P = Radians(m->mAngle);
        }
        break;
    case MOD_TURN_ON:
        if (EveryNFrames(a))
        {
            m->mAngle += b;
            if (m->mAngle >= 360)
                m->mAngle -= 360;
            P = Radians(m->mAngle);
        }
        break;
    case MOD_SPIN_WITH_MOVEMENT:
    {
        float d = obj->mDeltaX > obj->mDeltaY ? obj->mDeltaX : obj->mDeltaY;
        m->mAngle = TurnBack(Degrees(P) - b * d);
        P = Radians(m->mAngle);
        break;
    }
    case MOD_DECAYING_SPIN:
        m->mAngle = TurnBack(Degrees(P) - obj->mMaxAvgDelta * b);
        P = Radians(m->mAngle);
        m->mArgB = b * 0.99f;
        break;
    case MOD_GREY_FLICKER:
    {
        if ((int)a < 0)
            break;
        float g = RandomInRange((int)a, 0) == 0 ? b : c;
        obj->mParams[PARAM_RED] = obj->mParams[PARAM_GREEN] = obj->mParams[PARAM_BLUE] = g;
        break;
    }
    case MOD_HEADING:
        P = heading;
        break;
    case MOD_VELOCITY:
        P -= c;
        m->mArgC = (b + c) * a;
        break;
    case MOD_TABLE:
    {
        if (!N || !m->mTable)
            break;
        float q = (1 - t) * kf->mValues[PARAM_TABLE_POS] + t * N->mValues[PARAM_TABLE_POS];
        obj->mParams[PARAM_TABLE_POS] = q;
        P = m->mTable[(int)(q + 0.5f)] + V;
        break;
    }
    default: // 0, 12 and unknown kinds set the value
        P = V + base;
        break;
    }
}
