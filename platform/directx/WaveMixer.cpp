// The wave-out line of mixer device 0 over the mixer's master gain.
#include <mmsystem.h>

#include <cmath>
#include <cstring>

#include "platform/directx/mixer/AudioMixer.h"

namespace
{
constexpr DWORD kWaveOutLineId = 0x1008;
constexpr DWORD kVolumeControlId = 1;
int gOpenMixers = 0;
char gMixerObject;

HMIXER TheMixer() { return reinterpret_cast<HMIXER>(&gMixerObject); }

// Line and control calls take the open handle, or device 0 by number.
bool IsMixer(HMIXEROBJ theMixer, DWORD theFlags)
{
    if (theFlags & MIXER_OBJECTF_HMIXER)
        return theMixer == TheMixer() && gOpenMixers > 0;
    return theMixer == TheMixer() || theMixer == nullptr;
}
}

MMRESULT mixerOpen(LPHMIXER theMixer, UINT theDevice, DWORD_PTR, DWORD_PTR, DWORD)
{
    if (theMixer == nullptr)
        return MMSYSERR_INVALPARAM;
    if (theDevice != 0)
        return MMSYSERR_BADDEVICEID;
    ++gOpenMixers;
    *theMixer = TheMixer();
    return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER theMixer)
{
    if (theMixer != TheMixer() || gOpenMixers == 0)
        return MMSYSERR_INVALHANDLE;
    --gOpenMixers;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetDevCapsA(UINT_PTR theDevice, MIXERCAPSA* theCaps, UINT theSize)
{
    if (theCaps == nullptr || theSize < sizeof(MIXERCAPSA))
        return MMSYSERR_INVALPARAM;
    if (theDevice != 0 && theDevice != reinterpret_cast<UINT_PTR>(TheMixer()))
        return MMSYSERR_BADDEVICEID;
    std::memset(theCaps, 0, sizeof(MIXERCAPSA));
    std::strcpy(theCaps->szPname, "Quobble mixer");
    theCaps->cDestinations = 1;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineInfoA(HMIXEROBJ theMixer, MIXERLINEA* theLine, DWORD theFlags)
{
    if (!IsMixer(theMixer, theFlags))
        return MMSYSERR_INVALHANDLE;
    if (theLine == nullptr)
        return MMSYSERR_INVALPARAM;
    if ((theFlags & 0xF) != MIXER_GETLINEINFOF_COMPONENTTYPE)
        return MMSYSERR_INVALFLAG;
    if (theLine->dwComponentType != MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT)
        return MIXERR_INVALLINE;
    theLine->dwLineID = kWaveOutLineId;
    theLine->cChannels = 2;
    theLine->cControls = 1;
    std::strcpy(theLine->szShortName, "Wave");
    std::strcpy(theLine->szName, "Wave");
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineControlsA(HMIXEROBJ theMixer, MIXERLINECONTROLSA* theControls, DWORD theFlags)
{
    if (!IsMixer(theMixer, theFlags))
        return MMSYSERR_INVALHANDLE;
    if (theControls == nullptr || theControls->pamxctrl == nullptr || theControls->cbmxctrl < sizeof(MIXERCONTROLA))
        return MMSYSERR_INVALPARAM;
    if ((theFlags & 0xF) != MIXER_GETLINECONTROLSF_ONEBYTYPE)
        return MMSYSERR_INVALFLAG;
    if (theControls->dwLineID != kWaveOutLineId)
        return MIXERR_INVALLINE;
    if (theControls->dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME)
        return MIXERR_INVALCONTROL;
    MIXERCONTROLA& control = *theControls->pamxctrl;
    std::memset(&control, 0, sizeof(control));
    control.cbStruct = sizeof(control);
    control.dwControlID = kVolumeControlId;
    control.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    std::strcpy(control.szShortName, "Volume");
    std::strcpy(control.szName, "Wave Volume");
    control.dwMaximum = 65535;
    return MMSYSERR_NOERROR;
}

namespace
{
MIXERCONTROLDETAILS_UNSIGNED* VolumeValue(HMIXEROBJ theMixer, MIXERCONTROLDETAILS* theDetails, DWORD theFlags,
                                          MMRESULT& theResult)
{
    theResult = MMSYSERR_NOERROR;
    if (!IsMixer(theMixer, theFlags))
        theResult = MMSYSERR_INVALHANDLE;
    else if (theDetails == nullptr || theDetails->paDetails == nullptr ||
             theDetails->cbDetails < sizeof(MIXERCONTROLDETAILS_UNSIGNED))
        theResult = MMSYSERR_INVALPARAM;
    else if ((theFlags & 0xF) != MIXER_GETCONTROLDETAILSF_VALUE)
        theResult = MMSYSERR_INVALFLAG;
    else if (theDetails->dwControlID != kVolumeControlId)
        theResult = MIXERR_INVALCONTROL;
    if (theResult != MMSYSERR_NOERROR)
        return nullptr;
    return static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(theDetails->paDetails);
}
}

MMRESULT mixerGetControlDetailsA(HMIXEROBJ theMixer, MIXERCONTROLDETAILS* theDetails, DWORD theFlags)
{
    MMRESULT result;
    MIXERCONTROLDETAILS_UNSIGNED* value = VolumeValue(theMixer, theDetails, theFlags, result);
    if (value != nullptr)
        value->dwValue = static_cast<DWORD>(std::lround(AudioHost::MasterGain() * 65535.0));
    return result;
}

MMRESULT mixerSetControlDetails(HMIXEROBJ theMixer, MIXERCONTROLDETAILS* theDetails, DWORD theFlags)
{
    MMRESULT result;
    MIXERCONTROLDETAILS_UNSIGNED* value = VolumeValue(theMixer, theDetails, theFlags, result);
    if (value != nullptr)
        AudioHost::SetMasterGain((value->dwValue > 65535 ? 65535 : value->dwValue) / 65535.0);
    return result;
}
