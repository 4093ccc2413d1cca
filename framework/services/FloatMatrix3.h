// The 3x3 float matrix pictures are drawn transformed with, and the 2D
// affine transform built from it step by step. Row-major; points are column
// vectors, so (x, y) maps to (m00 x + m01 y + m02, m10 x + m11 y + m12).
#pragma once

namespace Vesk
{
class FloatMatrix3
{
public:
    FloatMatrix3& SetIdentity();
    FloatMatrix3& CopyFrom(const FloatMatrix3& theSource);

    float m[3][3];
};

struct FloatPoint2
{
    float mX;
    float mY;
};

struct FloatVector3
{
    float mX;
    float mY;
    float mZ;
};

// out = then x first: the transform that applies first, then then. out may
// be either input.
FloatMatrix3& ComposeMatrices(const FloatMatrix3& theFirst, const FloatMatrix3& theThen, FloatMatrix3& theOut);
FloatPoint2 TransformPoint2(const FloatMatrix3& theMatrix, FloatPoint2 thePoint);
FloatVector3 TransformVector3(const FloatMatrix3& theMatrix, FloatVector3 theVector);

// Each step acts on points after every step added before it.
class PlaneTransform : public FloatMatrix3
{
public:
    PlaneTransform();
    void MoveBy(float theX, float theY);
    // A positive angle turns the x axis toward negative y: counter-clockwise
    // on a screen whose y axis points down.
    void RotateBy(float theRadians);
    void ScaleBy(float theX, float theY);

private:
    void Then(const FloatMatrix3& theStep);
};
}
