#include "game/frontend/InGameMenu.h"

#include "game/frontend/AskWin.h"
#include "game/frontend/MenuKeys.h"
#include "game/frontend/Options.h"
#include "game/level/Cursor.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"

namespace
{
const int kInLevelPauseLayer = 2;
const int kShotLockFrames = 50;
} // namespace

InGameMenu::InGameMenu()
    : mResult(IN_GAME_MENU_NONE), mExitQuestion(nullptr), mOptions(nullptr), mCooldown(kInGameMenuOpenCooldown),
      mButtons{}
{
    SetParam(PARAM_DEPTH, 521);
    Open(7, 5, 0, true);
    BuildButtons();
    Activate(this, false);
    if (gCurrentLevel)
    {
        Cursor::Show();
        SetPauseLevel(kInLevelPauseLayer);
    }
}

InGameMenu::~InGameMenu()
{
    if (gCurrentLevel)
    {
        Player::SetShotLock(kShotLockFrames);
        Cursor::Hide();
        SetPauseLevel(0);
    }
    if (mOptions)
        mOptions->DeleteLater();
}

void InGameMenu::BuildButtons()
{
    for (int i = 0; i < 3; ++i)
    {
        ObjBase* button = new ObjBase();
        button->SetParent(this, nullptr);
        button->mStrip = LoadAnim("images/menu/ingame_buttons", 2, false, 359, 103, 3, false);
        button->mObjectId = i + 1;
        button->SetParam(PARAM_FRAME, (float)i);
        button->SetParam(PARAM_Y, -128.0f + 128.0f * i);
        button->SetParam(PARAM_DEPTH, 0.5f);
        button->EnableMouse(32, 32);
        button->SetListener(this);
        AddButtonSequences(button, 0.1f, 50);
        button->Activate(button, false);
        mButtons[i] = button;
    }
}

bool InGameMenu::OnClick(ObjBase* obj)
{
    if (mResult != IN_GAME_MENU_NONE)
        return false;
    switch (obj ? obj->mObjectId : 0)
    {
    case 1:
        mResult = IN_GAME_MENU_RESUME;
        RequestSound(58);
        break;
    case 2:
        mResult = IN_GAME_MENU_OPTIONS;
        mOptions = new Options();
        RequestSound(58);
        break;
    case 3:
        RequestSound(58);
        if (!mExitQuestion)
        {
            mExitQuestion = new AskWin();
            mExitQuestion->SetParent(this, nullptr);
            mExitQuestion->Ask("ARE YOU SURE?", "EXIT GAME ?", ASK_YES_NO);
        }
        break;
    default:
        break;
    }
    QBWindow::OnClick(obj);
    return true;
}

bool InGameMenu::Update()
{
    if (!QBWindow::Update())
        return false;
    if (mCooldown > 0)
    {
        --mCooldown;
        return true;
    }
    if (mExitQuestion)
    {
        int answer = mExitQuestion->GetAnswer();
        if ((answer == 0 || answer == 1) && mExitQuestion->IsClosed())
        {
            mExitQuestion->DeleteLater();
            mExitQuestion = nullptr;
            if (answer == 0)
                mResult = IN_GAME_MENU_EXIT;
            mCooldown = kInGameMenuAnswerCooldown;
        }
        return true;
    }
    for (ObjBase* button : mButtons)
        UpdateButtonHover(button, 3);
    if (mResult == IN_GAME_MENU_OPTIONS && mOptions && mOptions->GetState() == QBWINDOW_CLOSED)
    {
        mOptions->DeleteLater();
        mOptions = nullptr;
        mResult = IN_GAME_MENU_NONE;
        mCooldown = kInGameMenuOptionsCooldown;
    }
    return true;
}
