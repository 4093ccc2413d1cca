// The mouse cursor: the two custom hand cursors and the choice between the
// system cursor and the display's software cursor.
#include <cstring>

#include "framework/app/VeskAppBase.h"
#include "framework/display/DDImage.h"
#include "framework/display/DDInterface.h"

namespace Vesk
{

namespace
{
// 'X' black, '.' white, anything else transparent; rows of 32.
const char* const kHandCursor[] = {
    "          XX                    ", "         X..X                   ",
    "         X..X                   ", "         X..X                   ",
    "         X..X                   ", "         X..XXX                 ",
    "         X..X..XXX              ", "         X..X..X..XX            ",
    "         X..X..X..X.X           ", "      XX X..X..X..X..X          ",
    "     X..XX........X..X          ", "     X...X...........X          ",
    "      X..............X          ", "       X.............X          ",
    "       X.............X          ", "        X...........X           ",
    "        X...........X           ", "         X.........X            ",
    "         X.........X            ", "         XXXXXXXXXXX            ",
};

const char* const kGrabCursor[] = {
    "                                ", "                                ",
    "             XX XX              ", "          XX X..X..X            ",
    "         X..XX..X..X XX         ", "         X..XX..X..XX..X        ",
    "          X..X..X..XX..X        ", "          X..X..X..X..X         ",
    "        XX X...........X        ", "       X..XX...........X        ",
    "       X...X...........X        ", "        X..............X        ",
    "         X.............X        ", "         X............X         ",
    "          X...........X         ", "           X.........X          ",
    "           X.........X          ", "           XXXXXXXXXXX          ",
};

HCURSOR MakeCursor(const char* const* theRows, int theRowCount, int theHotX, int theHotY)
{
    unsigned char andPlane[128], xorPlane[128];
    std::memset(andPlane, 0xFF, sizeof(andPlane));
    std::memset(xorPlane, 0, sizeof(xorPlane));
    for (int y = 0; y < theRowCount; ++y)
        for (int x = 0; x < 32; ++x)
        {
            char c = theRows[y][x];
            if (c != 'X' && c != '.')
                continue;
            int byte = y * 4 + x / 8, bit = 0x80 >> (x % 8);
            andPlane[byte] &= (unsigned char)~bit;
            if (c == '.')
                xorPlane[byte] |= (unsigned char)bit;
        }
    return CreateCursor(nullptr, theHotX, theHotY, 32, 32, andPlane, xorPlane);
}
} // namespace

void VeskAppBase::CreateCustomCursors()
{
    mHandCursor = MakeCursor(kHandCursor, (int)(sizeof(kHandCursor) / sizeof(kHandCursor[0])), 11, 4);
    mGrabCursor = MakeCursor(kGrabCursor, (int)(sizeof(kGrabCursor) / sizeof(kGrabCursor[0])), 15, 10);
}

void VeskAppBase::SetCursorKind(CursorKind theKind)
{
    mCursorKind = theKind;
    ApplyCursor();
}

void VeskAppBase::SetSoftwareCursors(bool on)
{
    mCustomCursors = on;
    ApplyCursor();
}

void VeskAppBase::ApplyCursor()
{
    if (!mDisplay)
        return;
    bool changed = false;
    if (mCrashed || !mMouseInWindow)
    {
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        changed = mDisplay->ChangeCursorImage(nullptr);
    }
    else
    {
        DDImage* picture =
            mCursorKind >= 0 && mCursorKind < NUM_CURSORS ? mCursorImages[mCursorKind] : nullptr;
        if (picture && (mPlayingDemo || mCustomCursors || mCursorKind == CURSOR_IMAGE))
        {
            changed = mDisplay->ChangeCursorImage(picture);
            if (!mPlayingDemo)
                SetCursor(nullptr);
            else
            {
                POINT cursor = {0, 0}, origin = {0, 0};
                GetCursorPos(&cursor);
                ClientToScreen(mHWnd, &origin);
                bool inside = cursor.x >= origin.x && cursor.y >= origin.y && cursor.x < origin.x + mWidth &&
                              cursor.y < origin.y + mHeight;
                SetCursor(LoadCursorA(nullptr, inside ? IDC_NO : IDC_ARROW));
            }
        }
        else
        {
            HCURSOR cursor;
            switch (mCursorKind)
            {
            case CURSOR_ARROW:
                cursor = LoadCursorA(nullptr, IDC_ARROW);
                break;
            case CURSOR_HAND_CUSTOM:
                cursor = mHandCursor;
                break;
            case CURSOR_GRAB_CUSTOM:
                cursor = mGrabCursor;
                break;
            case CURSOR_IBEAM:
                cursor = LoadCursorA(nullptr, IDC_IBEAM);
                break;
            case CURSOR_NO:
                cursor = LoadCursorA(nullptr, IDC_NO);
                break;
            case CURSOR_SIZE_ALL:
                cursor = LoadCursorA(nullptr, IDC_SIZEALL);
                break;
            case CURSOR_SIZE_NE_SW:
                cursor = LoadCursorA(nullptr, IDC_SIZENESW);
                break;
            case CURSOR_SIZE_N_S:
                cursor = LoadCursorA(nullptr, IDC_SIZENS);
                break;
            case CURSOR_SIZE_NW_SE:
                cursor = LoadCursorA(nullptr, IDC_SIZENWSE);
                break;
            case CURSOR_SIZE_W_E:
                cursor = LoadCursorA(nullptr, IDC_SIZEWE);
                break;
            case CURSOR_BUSY:
                cursor = LoadCursorA(nullptr, IDC_WAIT);
                break;
            case CURSOR_HIDDEN:
            case CURSOR_IMAGE:
                cursor = nullptr;
                break;
            default:
                cursor = LoadCursorA(nullptr, IDC_ARROW);
                break;
            }
            SetCursor(cursor);
            changed = mDisplay->ChangeCursorImage(nullptr);
        }
    }
    if (changed)
        mCursorChanged = true;
}

} // namespace Vesk
