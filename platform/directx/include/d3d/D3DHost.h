// The Direct3D stand-in's own controls: the limits and texture formats its
// software device reports, and whether "d3d8.dll" is there. Tests set these
// before they create a device; the program never calls them.
// Covers: texture size limits and aspect ratio, the enumerated formats, the
// alpha-palette capability, the d3d8 module. Injected call failures go
// through DDrawHost::FailCall with the method names "CreateDevice",
// "SetRenderTarget", "SetTexture", "DrawPrimitive", "Clear", "GetCaps",
// "EnumTextureFormats", "GetAdapterIdentifier".
// Leaves out: anything about real adapters.
#pragma once

#include <windows.h>

namespace D3DHost
{
enum FormatBits
{
    FORMAT_A8R8G8B8 = 1,
    FORMAT_A4R4G4B4 = 2,
    FORMAT_R5G6B5 = 4
};

struct Settings
{
    DWORD mMinTextureWidth = 1;
    DWORD mMinTextureHeight = 1;
    DWORD mMaxTextureWidth = 2048;
    DWORD mMaxTextureHeight = 2048;
    DWORD mMaxTextureAspectRatio = 8;
    int mFormats = FORMAT_A8R8G8B8 | FORMAT_A4R4G4B4 | FORMAT_R5G6B5;
    bool mAlphaPalette = false;
    bool mHasD3D8 = true; // "d3d8.dll" exports Direct3DCreate8
    // The device's fast paths: axis-aligned point-sampled quads row by row in
    // integers, modulated textures through a specialised loop. Off, every
    // triangle takes the general walk; the two give the same pixels.
    bool mFastPaths = true;
    // With the fast paths, modulated textures eight pixels at a time where
    // the processor allows; off, one pixel at a time (the loop of
    // processors without). Both give the same pixels.
    bool mWideLanes = true;
};

// Takes effect for devices created afterwards; the d3d8 choice
// re-registers the module, so change it only while nothing holds it.
void Configure(const Settings& theSettings);
const Settings& CurrentSettings();
void Reset();
}
