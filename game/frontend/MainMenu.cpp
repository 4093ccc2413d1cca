#include "game/frontend/MainMenu.h"

#include <string>

#include "game/frontend/AskWin.h"
#include "game/frontend/Help.h"
#include "game/frontend/HighScore.h"
#include "game/frontend/Map.h"
#include "game/frontend/MenuKeys.h"
#include "game/frontend/MetaGame.h"
#include "game/frontend/NewUser.h"
#include "game/frontend/Options.h"
#include "game/frontend/Transition.h"
#include "game/frontend/UserSelect.h"
#include "game/level/Board.h"
#include "game/level/Cursor.h"
#include "game/level/Player.h"
#include "game/shell/Anim.h"
#include "game/shell/EffectSet.h"
#include "game/shell/GameApp.h"
#include "game/shell/KeyFrame.h"
#include "game/shell/KeySequence.h"
#include "game/shell/ObjString.h"
#include "game/shell/QBFont.h"

bool gShowHighScores = false;

namespace
{
enum Anchor
{
    CENTRE,
    TOP_LEFT,
    TOP,
    BOTTOM,
    PIVOT
};

const int kLandedEvent = 100;
const int kSignId = 500;
const int kFirstButtonId = 100;
const float kSway = 5; // cosine easing

Anim* MenuStrip(const char* name, int scaleMode = 2, int cellW = 0, int cellH = 0, int count = 1)
{
    return LoadAnim(name, scaleMode, false, cellW, cellH, count, false);
}

// A scenery object under parent; layout points are pixels of the 1920 x
// 1200 layout, others object positions.
ObjBase* Scenery(ObjBase* parent, Anim* strip, float x, float y, bool layout, float depth, Anchor anchor,
                 float pivot = 0)
{
    ObjBase* obj = new ObjBase();
    obj->SetParent(parent, nullptr);
    obj->mStrip = strip;
    obj->SetParam(PARAM_X, layout ? x - 960 : x);
    obj->SetParam(PARAM_Y, layout ? y - 600 : y);
    obj->SetParam(PARAM_DEPTH, depth);
    float w = strip ? strip->GetCellWidth() : 0, h = strip ? strip->GetCellHeight() : 0;
    switch (anchor)
    {
    case TOP_LEFT:
        obj->SetParam(PARAM_OFFSET_X, w / 2);
        obj->SetParam(PARAM_OFFSET_Y, h / 2);
        break;
    case TOP:
        obj->SetParam(PARAM_OFFSET_Y, h / 2);
        break;
    case BOTTOM:
        obj->SetParam(PARAM_OFFSET_Y, -h / 2);
        break;
    case PIVOT:
        obj->SetParam(PARAM_OFFSET_Y, pivot);
        break;
    default:
        break;
    }
    obj->Activate(obj, false);
    return obj;
}

// Rotation swinging between a and b, each leg with cosine easing.
void Sway(ObjBase* obj, float a, int lengthA, float b, int lengthB)
{
    KeyFrame* first = KeyValue(MakeKey(lengthA), PARAM_ROTATION, a);
    first->SetEasing(kSway);
    KeyFrame* second = KeyValue(MakeKey(lengthB), PARAM_ROTATION, b);
    second->SetEasing(kSway);
    obj->AddSequence(MakeLoop({first, second}), nullptr);
}

// Key frames of one length each, looping, moving param toward the next.
void Drift(ObjBase* obj, int length, std::initializer_list<std::pair<int, std::initializer_list<float>>> params)
{
    size_t count = params.begin()->second.size();
    KeySequence* sequence = new KeySequence();
    KeyFrame* first = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        KeyFrame* key = MakeKey(length);
        for (const auto& param : params)
            KeyValue(key, param.first, param.second.begin()[i]);
        if (!first)
            first = key;
        sequence->AddFrame(key, i + 1 == count ? first : nullptr);
    }
    obj->AddSequence(sequence, nullptr);
}
// A closed window is deleted (later) and forgotten.
template <class Window> void Forget(Window*& window)
{
    if (window)
        window->DeleteLater();
    window = nullptr;
}
} // namespace

void MainMenu::RequestHighScores()
{
    gShowHighScores = true;
}

MainMenu::MainMenu()
    : mResult(MAIN_MENU_NONE), mRestSequence(-1), mStartDelay(kMenuStartDelay), mInput(false), mMap(nullptr),
      mQuestion(nullptr), mOptions(nullptr), mNewUser(nullptr), mUserSelect(nullptr), mHighScore(nullptr),
      mHelp(nullptr), mStep(MENU_STEP_IDLE), mArrived(0), mButtonStrip(nullptr), mTree(nullptr), mButtons{},
      mHolders{}, mSign(nullptr), mSignName(nullptr), mTreeRest(-1), mTreeBump(-1)
{
    SetParent(nullptr, nullptr);
    SetParam(PARAM_DEPTH, 0.01f);
    mStrip = MenuStrip("images/mainmenu_background");
    BuildScenery();
    KeyFrame* rest = MakeKey(1);
    mRestSequence = AddSequence(MakeSequence({rest}, true), nullptr);
    mOpenSequence = Board::BuildOpenSequence(this);
    mCloseSequence = Board::BuildCloseSequence(this);
    PlaySequence(mRestSequence);
    BuildPlayerSign();
    Activate(this, false);
    Cursor::Show();
    if (gShowHighScores)
    {
        mHighScore = new HighScore();
        mHighScore->SetParent(this, nullptr);
        mStep = MENU_STEP_HIGH_SCORES;
        mResult = MAIN_MENU_HIGH_SCORES;
        gShowHighScores = false;
    }
}

MainMenu::~MainMenu()
{
    // The player selection is no child of the menu.
    if (mUserSelect)
        mUserSelect->DeleteLater();
}

void MainMenu::BuildScenery()
{
    Anim* hut1 = MenuStrip("images/mainmenu_hut_01");
    Anim* hut2 = MenuStrip("images/mainmenu_hut_02");
    Anim* tree = MenuStrip("images/mainmenu_tree");
    mButtonStrip = MenuStrip("images/mainmenu_buttons", 2, 265, 130, 5);
    Anim* logo = MenuStrip("images/mainmenu_logo");
    Anim* plant1 = MenuStrip("images/mainmenu_plant_01");
    Anim* plant2 = MenuStrip("images/mainmenu_plant_02");
    Anim* plant3 = MenuStrip("images/mainmenu_plant_03");
    Anim* plants = MenuStrip("images/mainmenu_plants");
    Anim* rays = MenuStrip("images/mainmenu_rays", 1);
    Anim* vines1 = MenuStrip("images/mainmenu_vines_01");
    Anim* vines2 = MenuStrip("images/mainmenu_vines_02");
    Anim* fog = MenuStrip("images/mainmenu_fog", 1);
    Anim* smoke = MenuStrip("images/mainmenu_chimney_smoke", 1, 221, 362, 3);

    Scenery(this, hut1, 111, 337, true, 5, TOP_LEFT);
    Scenery(this, hut2, 1233, 260, true, 5, TOP_LEFT);

    struct Smoke
    {
        int mLength;
        float mScale[4];
        float mAlpha[4];
    } smokes[3] = {{150, {0, -0.02f, 0, 0.05f}, {-0.2f, -0.8f, -0.2f, -0.8f}},
                   {150, {0, 0.03f, 0, -0.02f}, {-0.8f, -0.2f, -0.8f, -0.2f}},
                   {75, {0, 0.03f, 0, -0.02f}, {-0.7f, -0.3f, -0.7f, -0.3f}}};
    for (int i = 0; i < 3; ++i)
    {
        ObjBase* puff = Scenery(this, smoke, 1770, 160, true, 4, CENTRE);
        puff->SetParam(PARAM_FRAME, (float)i);
        const Smoke& s = smokes[i];
        Drift(puff, s.mLength,
              {{PARAM_SCALE_X, {s.mScale[0], s.mScale[1], s.mScale[2], s.mScale[3]}},
               {PARAM_ALPHA, {s.mAlpha[0], s.mAlpha[1], s.mAlpha[2], s.mAlpha[3]}}});
    }

    for (int i = 0; i < 3; ++i)
    {
        static const float kRays[3][5] = {{520, 800, 0.28f, -0.25f, 0}, {-490, 740, 0.25f, -0.25f, 0},
                                          {0, 680, 0.2f, 0, -1}};
        ObjBase* ray = Scenery(this, rays, kRays[i][0], 0, false, i == 2 ? 2.0f : 7.0f, CENTRE);
        ray->SetAdditive();
        Drift(ray, (int)kRays[i][1], {{PARAM_SCALE_X, {0, kRays[i][2]}}, {PARAM_ALPHA, {kRays[i][3], kRays[i][4]}}});
    }

    float vine2Pivot = 512;
    ObjBase* vine = Scenery(this, vines2, 190, -400, true, 5.9f, PIVOT, vine2Pivot);
    Sway(vine, 0.0174533f, 480, -0.0174533f, 480);
    vine = Scenery(this, vines2, 1790, -460, true, 5.9f, PIVOT, vine2Pivot);
    Sway(vine, -0.0174533f, 480, 0.0174533f, 480);
    vine = Scenery(this, vines1, 150, -310, true, 6, PIVOT, vines1->GetCellHeight());
    Sway(vine, 0.0698132f, 280, -0.0698132f, 280);
    vine = Scenery(this, vines1, 400, -138, true, 6, TOP);
    Sway(vine, -0.1047198f, 300, 0.1047198f, 300);
    vine = Scenery(this, vines1, 1650, -168, true, 6, TOP);
    Sway(vine, -0.1221731f, 350, 0.1221731f, 340);

    ObjBase* fog1 = Scenery(this, fog, 0, 256, false, 7, CENTRE);
    fog1->SetParam(PARAM_SCALE_X, 6);
    fog1->SetParam(PARAM_SCALE_Y, 1);
    fog1->SetParam(PARAM_ALPHA, 0.3f);
    Drift(fog1, 1200, {{PARAM_X, {64, -64}}, {PARAM_SCALE_X, {0, 0.28f}}, {PARAM_SCALE_Y, {0, 0.55f}}});
    ObjBase* fog2 = Scenery(this, fog, 0, 490, false, 8, CENTRE);
    fog2->SetParam(PARAM_SCALE_X, 10);
    fog2->SetParam(PARAM_SCALE_Y, 0.8f);
    fog2->SetParam(PARAM_ALPHA, 0.8f);
    Drift(fog2, 9000, {{PARAM_X, {1537, -1537}}, {PARAM_SCALE_X, {0, 0.18f}}});

    mTree = Scenery(this, tree, 1100, 600, true, 10, CENTRE);
    KeySequence* rest = MakeSequence({KeyScale(MakeKey(1), 0.01f, MOD_SET)}, true);
    mTreeRest = mTree->AddSequence(rest, nullptr);
    KeySequence* bump = MakeSequence({KeyScale(MakeKey(5), 0.01f), KeyScale(MakeKey(5), 0), KeyScale(MakeKey(1), 0.01f)},
                                     false);
    mTreeBump = mTree->AddSequence(bump, rest);
    mTree->PlaySequence(mTreeRest);

    ObjBase* sign = Scenery(this, logo, 1024, -230, true, 20, PIVOT, vines1->GetCellHeight() / 2);
    sign->SetParam(PARAM_ROTATION, 0);
    sign->mParams[PARAM_ROTATION] = 2.9670596f;
    float swing[4][2] = {{2.792527f, 300}, {-0.2617994f, 400}, {0.0523599f, 700}, {-0.0523599f, 700}};
    KeySequence* hang = new KeySequence();
    KeyFrame* keys[4];
    for (int i = 0; i < 4; ++i)
    {
        keys[i] = KeyValue(MakeKey((int)swing[i][1]), PARAM_ROTATION, swing[i][0]);
        keys[i]->SetEasing(kSway);
    }
    for (int i = 0; i < 4; ++i)
        hang->AddFrame(keys[i], i == 3 ? keys[2] : nullptr);
    hang->SetStartDelay(false, 9);
    sign->AddSequence(hang, nullptr);

    BuildButtons();

    ObjBase* ground = Scenery(this, plants, 960, 838, true, 20, TOP);
    ground->AddSequence(MakeLoop({MakeKey(220), MakeKey(260)}), nullptr);
    struct Plant
    {
        Anim* mStrip;
        float mX, mY, mA;
        int mLengthA;
        float mB;
        int mLengthB;
    } plantList[6] = {{plant1, 1700, 1200, -0.0087266f, 280, 0.0087266f, 250},
                      {plant2, 400, 1200, -0.0052360f, 320, 0.0087266f, 280},
                      {plant3, 1520, 1208, 0.0139626f, 290, -0.0087266f, 230},
                      {plant3, 1400, 1200, -0.0104720f, 350, 0.0097738f, 310},
                      {plant3, 64, 1200, -0.0122173f, 220, 0.0087266f, 230},
                      {plant3, 700, 1250, -0.0087266f, 240, 0.0104720f, 230}};
    for (const Plant& p : plantList)
        Sway(Scenery(this, p.mStrip, p.mX, p.mY, true, 19, BOTTOM), p.mA, p.mLengthA, p.mB, p.mLengthB);
}

void MainMenu::BuildButtons()
{
    for (int a = 0; a < kMenuButtons; ++a)
    {
        bool even = a % 2 == 0;
        float tilt = even ? -1.3962635f : 1.3962635f;
        float hang = even ? -0.0872665f : 0.0872665f;
        ObjBase* holder = new ObjBase();
        holder->SetParent(mTree, nullptr);
        holder->SetEventTarget(this);
        holder->mObjectId = a;
        holder->SetParam(PARAM_X, -96);
        holder->SetParam(PARAM_Y, -180.0f + 133.0f * a);
        holder->SetParam(PARAM_DEPTH, 5);
        holder->SetParam(PARAM_ALPHA, 0);
        holder->CreateEffectSet();
        holder->mEffectSet->CreatePreset5(0);

        KeyFrame* drop = KeyValue(KeyValue(KeyScale(MakeKey(20), 2), PARAM_ALPHA, 0), PARAM_ROTATION, tilt);
        drop->SetEasing(2);
        KeyFrame* land = KeyValue(KeyValue(KeyScale(MakeKey(1, kLandedEvent), 0, MOD_SET), PARAM_ALPHA, 1, MOD_SET),
                                  PARAM_ROTATION, hang, MOD_SET);
        land->SetAction(KEY_ACTION_SOUND, 3, 2);
        KeyFrame* held = KeyValue(KeyValue(MakeKey(1), PARAM_ALPHA, 1, MOD_SET), PARAM_ROTATION, hang, MOD_SET);
        KeySequence* dropIn = MakeSequence({drop, land, held}, true);
        dropIn->SetStartDelay(false, 10 + 20 * a);
        holder->AddSequence(dropIn, nullptr);
        KeyFrame* grow = KeyValue(KeyValue(KeyScale(MakeKey(5), 0), PARAM_ALPHA, 1, MOD_SET), PARAM_ROTATION, hang,
                                  MOD_SET);
        KeyFrame* big = KeyValue(KeyValue(KeyScale(MakeKey(2), 0.2f, MOD_SET), PARAM_ALPHA, 1, MOD_SET),
                                 PARAM_ROTATION, hang, MOD_SET);
        holder->AddSequence(MakeSequence({grow, big}, true), nullptr);
        KeyFrame* shrink = KeyValue(KeyValue(KeyScale(MakeKey(5), 0.2f), PARAM_ALPHA, 1, MOD_SET), PARAM_ROTATION,
                                    hang, MOD_SET);
        KeyFrame* normal = KeyValue(KeyValue(KeyScale(MakeKey(2), 0, MOD_SET), PARAM_ALPHA, 1, MOD_SET),
                                    PARAM_ROTATION, hang, MOD_SET);
        holder->AddSequence(MakeSequence({shrink, normal}, true), nullptr);
        holder->Activate(holder, false);

        ObjBase* button = new ObjBase();
        button->SetParent(holder, nullptr);
        button->mStrip = mButtonStrip;
        button->SetParam(PARAM_FRAME, (float)a);
        button->mObjectId = kFirstButtonId + a;
        button->SetParam(PARAM_DEPTH, 1);
        button->EnableMouse(32, 32);
        button->SetListener(this);
        button->Activate(button, false);
        mHolders[a] = holder;
        mButtons[a] = button;
    }
}

void MainMenu::BuildPlayerSign()
{
    mSign = new ObjBase();
    mSign->SetParent(this, nullptr);
    mSign->mStrip = MenuStrip("images/mainmenu/mainmenu_sign");
    mSign->SetParam(PARAM_X, 650);
    mSign->SetParam(PARAM_Y, 450);
    mSign->SetParam(PARAM_DEPTH, 50);
    mSign->EnableMouse(32, 32);
    mSign->SetListener(this);
    mSign->mObjectId = kSignId;
    KeyFrame* slide = KeyValue(MakeKey(20), PARAM_Y, 300);
    slide->SetEasing(2);
    mSign->AddSequence(MakeSequence({slide, KeyValue(MakeKey(1), PARAM_Y, 0, MOD_SET)}, true), nullptr);

    mSignName = new ObjString();
    mSignName->SetParent(mSign, nullptr);
    mSignName->SetFont(gGameApp ? gGameApp->mFont : nullptr);
    mSignName->CreateText(std::string(kNameCapacity, ' ').c_str(), false, 0);
    mSignName->SetText(" ");
    mSignName->SetParam(PARAM_Y, -34);
    mSignName->SetParam(PARAM_DEPTH, 1);
    mSignName->SetParam(PARAM_SCALE_X, 0.5f);
    mSignName->SetParam(PARAM_SCALE_Y, 0.75f);
    mSignName->SetParam(PARAM_RED, 1);
    mSignName->SetParam(PARAM_GREEN, 0.8f);
    mSignName->SetParam(PARAM_BLUE, 0.3f);
    mSignName->SetParam(PARAM_ALPHA, 1);
    mSignName->Activate(mSignName, false);
    mSign->Deactivate(mSign);
}

void MainMenu::ShowSign(bool slideIn)
{
    const char* name = CurrentProfileName();
    mSignName->SetText(name ? name : " ");
    if (slideIn)
    {
        mSign->PlaySequence(0);
        mSign->Activate(mSign, false);
    }
}

void MainMenu::OnSequenceEvent(ObjBase* source)
{
    if (!source || !source->mCurrentKeyFrame || source->mCurrentKeyFrame->mEventId != kLandedEvent)
        return;
    ++mArrived;
    mTree->PlaySequence(mTreeBump);
    float w = mButtonStrip ? mButtonStrip->GetCellWidth() : 265;
    float h = mButtonStrip ? mButtonStrip->GetCellHeight() : 130;
    int id = source->mObjectId;
    if (id >= 0 && id < kMenuButtons && mHolders[id]->mEffectSet)
        for (float x = 32; x <= w - 32; x += 32)
            for (float y = 32; y <= h - 32; y += 32)
                mHolders[id]->mEffectSet->FirePreset5(x - w / 2 + 8, y - h / 2 + 8);
    if (mArrived == kMenuButtons)
    {
        if (CurrentProfileName())
            ShowSign(true);
        else
        {
            mNewUser = new NewUser(1);
            mNewUser->Open(this);
            mStep = MENU_STEP_NEW_PLAYER;
            RequestSound(58);
        }
    }
}


bool MainMenu::Update()
{
    if (!ObjBase::Update())
        return false;
    mInput = false;
    if (Transition::GetState() != TRANSITION_IDLE)
        return true;
    if (mStartDelay > 0)
    {
        --mStartDelay;
        return true;
    }
    mInput = true;
    switch (mStep)
    {
    case MENU_STEP_ASK_CONTINUE:
        switch (mQuestion->GetAnswer())
        {
        case 0:
            mStep = MENU_STEP_CLOSE_QUESTION;
            if (gCurrentPlayer && gCurrentPlayer->mInMetaGame)
                MetaGame::SkipNextLivesGift();
            break;
        case 1:
            ResetCurrentProfile();
            WriteProfiles();
            mStep = MENU_STEP_CLOSE_QUESTION;
            break;
        case 2:
            Forget(mQuestion);
            mStep = MENU_STEP_IDLE;
            break;
        default:
            break;
        }
        break;
    case MENU_STEP_CLOSE_QUESTION:
        if (mQuestion->IsClosed())
        {
            Forget(mQuestion);
            mStep = MENU_STEP_OPEN_MAP;
        }
        break;
    case MENU_STEP_OPEN_MAP:
        if (!mMap)
        {
            mMap = new Map();
            mMap->SetParent(this, nullptr);
            int section = gCurrentPlayer ? gCurrentPlayer->mSection : 0;
            mMap->SetProgress(section - 1, section);
            mStep = MENU_STEP_MAP;
        }
        break;
    case MENU_STEP_MAP:
        if (mMap->IsFinished())
        {
            mResult = MAIN_MENU_PLAY;
            mMap->Deactivate(mMap);
            Forget(mMap);
            mStep = MENU_STEP_STARTED;
        }
        break;
    case MENU_STEP_OPTIONS:
        if (mOptions->GetState() == QBWINDOW_CLOSED)
        {
            Forget(mOptions);
            mStep = MENU_STEP_IDLE;
        }
        break;
    case MENU_STEP_HIGH_SCORES:
        if (mHighScore->GetState() == QBWINDOW_CLOSED)
        {
            Forget(mHighScore);
            mStep = MENU_STEP_IDLE;
        }
        break;
    case MENU_STEP_HELP:
        if (mHelp->IsDone())
        {
            mHelp = nullptr;
            mStep = MENU_STEP_IDLE;
        }
        break;
    case MENU_STEP_NEW_PLAYER:
    case MENU_STEP_SELECT_PLAYER:
    {
        QBWindow* window = mStep == MENU_STEP_NEW_PLAYER ? static_cast<QBWindow*>(mNewUser) : mUserSelect;
        if (window->GetState() == QBWINDOW_CLOSED)
        {
            window->DeleteLater();
            mNewUser = nullptr;
            mUserSelect = nullptr;
            ShowSign(!mSign->IsActive());
            mStep = MENU_STEP_IDLE;
        }
        break;
    }
    case MENU_STEP_ASK_EXIT:
    {
        int answer = mQuestion->GetAnswer();
        if (answer == 0)
            mStep = MENU_STEP_EXIT_CONFIRMED;
        else if (answer == 1)
            mStep = MENU_STEP_EXIT_DECLINED;
        break;
    }
    case MENU_STEP_EXIT_DECLINED:
        if (mQuestion->IsClosed())
        {
            Forget(mQuestion);
            mStep = MENU_STEP_IDLE;
        }
        break;
    case MENU_STEP_EXIT_CONFIRMED:
        // The question is gone once the quit is reported.
        if (mQuestion && mQuestion->IsClosed())
        {
            mResult = MAIN_MENU_QUIT;
            Forget(mQuestion);
        }
        break;
    default:
        UpdateHover();
        break;
    }
    return true;
}

void MainMenu::UpdateHover()
{
    if (mParams[PARAM_ROTATION] != 0 || mArrived < kMenuButtons)
        return;
    for (int a = 0; a < kMenuButtons; ++a)
    {
        ObjBase* holder = mHolders[a];
        if (mButtons[a] == gHoverObject && !holder->mUserValue2)
        {
            holder->PlaySequence(1);
            holder->mUserValue2 = 1;
            RequestSound(3);
        }
        else if (mButtons[a] != gHoverObject && holder->mUserValue2)
        {
            holder->PlaySequence(2);
            holder->mUserValue2 = 0;
        }
    }
}

void MainMenu::Ask(const char* first, const char* second, int type)
{
    mQuestion = new AskWin();
    mQuestion->SetParent(this, nullptr);
    mQuestion->Ask(second, first, type);
}

bool MainMenu::OnClick(ObjBase* obj)
{
    if (!mInput || !obj)
        return false;
    switch (obj->mObjectId)
    {
    case kFirstButtonId:
        if (mQuestion)
            break;
        RequestSound(58);
        if (gCurrentPlayer && gCurrentPlayer->mLevel > 0)
        {
            Ask("CONTINUE LAST", "GAME ?", ASK_YES_NO_CANCEL);
            mStep = MENU_STEP_ASK_CONTINUE;
        }
        else if (!mMap)
            mStep = MENU_STEP_OPEN_MAP;
        mInput = false;
        break;
    case kFirstButtonId + 1:
        if (mOptions)
            break;
        mOptions = new Options();
        mOptions->SetParent(this, nullptr);
        mStep = MENU_STEP_OPTIONS;
        mResult = MAIN_MENU_OPTIONS;
        RequestSound(58);
        break;
    case kFirstButtonId + 2:
        if (mHighScore)
            break;
        mHighScore = new HighScore();
        mHighScore->SetParent(this, nullptr);
        mStep = MENU_STEP_HIGH_SCORES;
        mResult = MAIN_MENU_HIGH_SCORES;
        RequestSound(58);
        break;
    case kFirstButtonId + 3:
        if (mHelp)
            break;
        mHelp = new Help();
        mHelp->SetParent(this, nullptr);
        mHelp->Start();
        mStep = MENU_STEP_HELP;
        mResult = MAIN_MENU_HELP;
        RequestSound(58);
        break;
    case kFirstButtonId + 4:
        if (mQuestion)
            break;
        Ask("EXIT GAME", "ARE YOU SURE ?", ASK_YES_NO);
        mStep = MENU_STEP_ASK_EXIT;
        RequestSound(58);
        break;
    case kSignId:
        if (mUserSelect)
            break;
        mUserSelect = new UserSelect();
        mStep = MENU_STEP_SELECT_PLAYER;
        mResult = MAIN_MENU_PLAYERS;
        RequestSound(58);
        break;
    default:
        break;
    }
    gMouseButtonDown = false;
    return true;
}
