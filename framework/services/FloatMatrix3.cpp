#include "framework/services/FloatMatrix3.h"

#include <cmath>

namespace Vesk
{
FloatMatrix3& FloatMatrix3::SetIdentity()
{
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
    }
    return *this;
}

FloatMatrix3& FloatMatrix3::CopyFrom(const FloatMatrix3& theSource)
{
    *this = theSource;
    return *this;
}

FloatMatrix3& ComposeMatrices(const FloatMatrix3& theFirst, const FloatMatrix3& theThen, FloatMatrix3& theOut)
{
    FloatMatrix3 result;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += theThen.m[r][k] * theFirst.m[k][c];
            result.m[r][c] = sum;
        }
    }
    theOut = result;
    return theOut;
}

FloatPoint2 TransformPoint2(const FloatMatrix3& theMatrix, FloatPoint2 thePoint)
{
    const auto& m = theMatrix.m;
    return {m[0][0] * thePoint.mX + m[0][1] * thePoint.mY + m[0][2],
            m[1][0] * thePoint.mX + m[1][1] * thePoint.mY + m[1][2]};
}

FloatVector3 TransformVector3(const FloatMatrix3& theMatrix, FloatVector3 theVector)
{
    const auto& m = theMatrix.m;
    return {m[0][0] * theVector.mX + m[0][1] * theVector.mY + m[0][2] * theVector.mZ,
            m[1][0] * theVector.mX + m[1][1] * theVector.mY + m[1][2] * theVector.mZ,
            m[2][0] * theVector.mX + m[2][1] * theVector.mY + m[2][2] * theVector.mZ};
}

PlaneTransform::PlaneTransform()
{
    SetIdentity();
}

void PlaneTransform::Then(const FloatMatrix3& theStep)
{
    ComposeMatrices(*this, theStep, *this);
}

void PlaneTransform::MoveBy(float theX, float theY)
{
    FloatMatrix3 step;
    step.SetIdentity();
    step.m[0][2] = theX;
    step.m[1][2] = theY;
    Then(step);
}

void PlaneTransform::RotateBy(float theRadians)
{
    float c = static_cast<float>(std::cos(static_cast<double>(theRadians)));
    float s = static_cast<float>(std::sin(static_cast<double>(theRadians)));
    FloatMatrix3 step;
    step.SetIdentity();
    step.m[0][0] = c;
    step.m[0][1] = s;
    step.m[1][0] = -s;
    step.m[1][1] = c;
    Then(step);
}

void PlaneTransform::ScaleBy(float theX, float theY)
{
    FloatMatrix3 step;
    step.SetIdentity();
    step.m[0][0] = theX;
    step.m[1][1] = theY;
    Then(step);
}
}
