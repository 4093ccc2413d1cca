// What the display devices and system fonts ask of the running application
// beyond the pictures' needs: its display settings, the main window and the
// screen picture, the 3D test's settings and demo exchange. The application
// object sets gDisplayHost when it starts.
#pragma once

#include <windows.h>

#include <string>

#include "framework/graphics/PictureHost.h"

namespace Vesk
{

class DDImage;
class DDInterface;
struct DisplayOptions;

class DisplayHost : public PictureHost
{
public:
    // The application's wishes for the display (size, depth, 3D, demo playback).
    virtual void DescribeDisplay(DisplayOptions& theOptions) = 0;
    virtual void On3DTestDone() = 0;
    virtual bool IsPlayingDemo() = 0;
    virtual void DemoExchangeString(std::string& theText) = 0;
    virtual void DemoExchangeBool(bool& theFlag) = 0;
    // The application's key below HKEY_CURRENT_USER\SOFTWARE.
    virtual std::string RegistryKey() = 0;
    virtual bool SettingWriteText(const std::string& theValueName, const std::string& theText) = 0;
    virtual bool IsMinimized() = 0;
    virtual DDInterface* Display() = 0;
    virtual HWND MainWindow() = 0;
    // The picture the widgets draw the frame into, or null.
    virtual Image* ScreenImage() = 0;
};

// The running application's host, or null.
extern DisplayHost* gDisplayHost;

} // namespace Vesk
