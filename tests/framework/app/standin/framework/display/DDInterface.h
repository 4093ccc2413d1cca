#pragma once
#include <string>
#include <windows.h>
#include "framework/graphics/Rect.h"
#include "framework/services/CriticalLock.h"
#include "framework/display/D3DTester.h"
namespace Vesk {
class VeskAppBase; class DDImage; class Image; class MemoryImage;
enum { RESULT_OK, RESULT_FAIL, RESULT_DD_CREATE_FAIL, RESULT_SURFACE_FAIL, RESULT_EXCLUSIVE_FAIL, RESULT_DISPCHANGE_FAIL, RESULT_INVALID_COLORDEPTH, RESULT_3D_FAIL };
struct FakeDD7 { long RestoreDisplayMode() { return 0; } long FlipToGDISurface() { return 0; } };
// Test stand-in for the display device: frames go to a memory picture and
// presents are counted.
class DDInterface { public:
  VeskAppBase* mApp; DDImage* mFrameImage=nullptr; int mPresentCount=0; int mInitialiseResult=RESULT_OK; bool mPresentResult=true;
  explicit DDInterface(VeskAppBase*); ~DDInterface();
  int Initialise(HWND, bool); bool Present(const Rect*); DDImage* GetFrameImage(); void UseVideoMemoryFrame(bool);
  void MoveCursor(int,int); void SetCursorPosition(int,int); void GetCursorDrawnPosition(int&,int&) const; bool ChangeCursorImage(Image*); static std::string DescribeResult(int); void ForgetTexture(MemoryImage*);
  bool mIs3D=false; D3DTester* mD3DTester=nullptr; std::string mErrorText; int mRefreshRate=60; int mMillisecondsPerFrame=16;
  void* mDrawSurface=nullptr; CriticalLock mDisplayLock; FakeDD7* mDirectDraw7=nullptr; int mWidth=0,mHeight=0,mDisplayWidth=0,mDisplayHeight=0;
  Rect mPresentationRect; int mCursorX=0,mCursorY=0,mCursorDrawnX=0,mCursorDrawnY=0; };
}
