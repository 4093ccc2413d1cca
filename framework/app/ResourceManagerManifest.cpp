// Reading the resource manifest into the manager's maps and group lists;
// nothing is loaded here.
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <vector>

#include "framework/app/ResourceManager.h"
#include "framework/app/VeskAppBase.h"
#include "framework/services/Common.h"
#include "framework/services/XMLParser.h"

namespace Vesk
{

namespace
{
bool HasAttribute(const XMLItem& theItem, const char* theName)
{
    return theItem.mAttributes.find(theName) != theItem.mAttributes.end();
}

std::string AttributeOf(const XMLItem& theItem, const char* theName)
{
    auto found = theItem.mAttributes.find(theName);
    return found == theItem.mAttributes.end() ? std::string() : found->second;
}

// atoi at the start and after every ',' ("5,,7" is 5, 0, 7).
std::vector<int> ReadIntList(const std::string& theText)
{
    std::vector<int> values;
    size_t start = 0;
    for (;;)
    {
        values.push_back(std::atoi(theText.c_str() + start));
        size_t comma = theText.find(',', start);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return values;
}
} // namespace

bool ResourceManager::RecordError(const std::string& theText)
{
    if (mHasFailed)
        return false;
    mHasFailed = true;
    mErrorText = theText;
    if (mXMLParser)
    {
        if (mXMLParser->LineNumber() > 0)
            mErrorText += " on Line " + std::to_string(mXMLParser->LineNumber());
        if (!mXMLParser->FileName().empty())
            mErrorText += " in File '" + mXMLParser->FileName() + "'";
    }
    return false;
}

bool ResourceManager::LoadManifest(const std::string& thePath)
{
    // 1.
    delete mXMLParser;
    mXMLParser = new XMLParser();
    if (!mXMLParser->Open(thePath))
        RecordError("Resource file not found: " + thePath);

    // 2.
    XMLItem item;
    bool haveStart = false;
    if (!mXMLParser->Failed())
    {
        while (mXMLParser->ReadNext(item))
            if (item.mKind == XMLITEM_OPEN)
            {
                haveStart = true;
                break;
            }
        if (mXMLParser->Failed())
            RecordError(mXMLParser->ErrorText());
    }

    // 3.
    if (!haveStart || item.mValue != "ResourceManifest")
        RecordError("Expecting ResourceManifest tag");

    // 4.
    return ReadManifestBody();
}

bool ResourceManager::ReadManifestBody()
{
    // 1.
    if (!mXMLParser->Failed())
    {
        XMLItem item;
        while (mXMLParser->ReadNext(item))
        {
            if (item.mKind == XMLITEM_OPEN)
            {
                if (item.mValue != "Resources")
                {
                    RecordError("Invalid Section '" + item.mValue + "'");
                    break;
                }
                mCurResGroup = AttributeOf(item, "id");
                mCurResGroupList = &mResGroupMap[mCurResGroup];
                if (mCurResGroup.empty())
                {
                    RecordError("No id specified.");
                    break;
                }
                if (!ReadGroupBody())
                    break;
            }
            else if (item.mKind == XMLITEM_TEXT)
            {
                RecordError("Element Not Expected '" + item.mValue + "'");
                break;
            }
        }
    }

    // 2.
    if (mXMLParser->Failed())
        RecordError(mXMLParser->ErrorText());

    // 3.
    delete mXMLParser;
    mXMLParser = nullptr;
    return !mHasFailed;
}

bool ResourceManager::ReadGroupBody()
{
    XMLItem item;
    for (;;)
    {
        if (!mXMLParser->ReadNext(item))
            return false;
        if (item.mKind == XMLITEM_OPEN)
        {
            bool ok;
            if (item.mValue == "Image")
                ok = ReadImageEntry(item);
            else if (item.mValue == "Sound")
                ok = ReadSoundEntry(item);
            else if (item.mValue == "Font")
                ok = ReadFontEntry(item);
            else if (item.mValue == "SetDefaults")
                ok = ReadDefaults(item);
            else
                return RecordError("Invalid Section '" + item.mValue + "'");
            if (!ok)
                return false;
            XMLItem end;
            if (!mXMLParser->ReadNext(end))
            {
                // The reader's own error, when it has one, is recorded by the
                // body; a plain end of input is an element left open.
                if (!mXMLParser->Failed())
                    RecordError("Unexpected element found.");
                return false;
            }
            if (end.mKind != XMLITEM_CLOSE)
                return RecordError("Unexpected element found.");
        }
        else if (item.mKind == XMLITEM_TEXT)
            return RecordError("Element Not Expected '" + item.mValue + "'");
        else if (item.mKind == XMLITEM_CLOSE)
            return true;
    }
}

bool ResourceManager::ReadCommonAttributes(XMLItem& theItem, BaseRes* theRes, ResMap& theMap)
{
    // 1. (The redefinition option acts only on this entry's own failure.)
    mHadAlreadyDefinedError = false;
    std::string path = AttributeOf(theItem, "path");
    if (path.empty())
        return RecordError("No path specified.");

    // 2.
    theRes->mXMLAttributes = theItem.mAttributes;
    theRes->mFromProgram = false;
    if (path[0] == '!')
    {
        theRes->mPath = path;
        theRes->mFromProgram = path == "!program";
    }
    else
        theRes->mPath = mDefaultPath + path;

    // 3.
    if (HasAttribute(theItem, "id"))
        theRes->mId = mDefaultIdPrefix + AttributeOf(theItem, "id");
    else
        theRes->mId = mDefaultIdPrefix + FileStemOf(theRes->mPath);
    theRes->mResGroup = mCurResGroup;

    // 4.
    if (theMap.insert(std::make_pair(theRes->mId, theRes)).second)
    {
        if (mCurResGroupList)
            mCurResGroupList->push_back(theRes);
        return true;
    }
    mHadAlreadyDefinedError = true;
    return RecordError("Resource already defined.");
}

namespace
{
// The redefinition option: the existing entry keeps its place and takes the
// new path and attributes; the new entry is dropped.
template <class Res>
Res* TakeOverExisting(ResourceManager& theManager, Res* theNew, ResourceManager::ResMap& theMap)
{
    Res* existing = static_cast<Res*>(theMap[theNew->mId]);
    existing->mPath = theNew->mPath;
    existing->mXMLAttributes = theNew->mXMLAttributes;
    existing->mFromProgram = theNew->mFromProgram;
    delete theNew;
    theManager.mHasFailed = false;
    theManager.mErrorText.clear();
    return existing;
}
} // namespace

bool ResourceManager::ReadSoundEntry(XMLItem& theItem)
{
    SoundRes* res = new SoundRes();
    res->mApp = mApp;
    if (!ReadCommonAttributes(theItem, res, mSoundMap))
    {
        if (!(mHadAlreadyDefinedError && mAllowAlreadyDefinedResources))
        {
            delete res;
            return false;
        }
        res = TakeOverExisting(*this, res, mSoundMap);
    }
    if (HasAttribute(theItem, "volume"))
        std::sscanf(AttributeOf(theItem, "volume").c_str(), "%lf", &res->mVolume);
    if (HasAttribute(theItem, "pan"))
        std::sscanf(AttributeOf(theItem, "pan").c_str(), "%d", &res->mPanning);
    return true;
}

bool ResourceManager::ReadImageEntry(XMLItem& theItem)
{
    ImageRes* res = new ImageRes();
    if (!ReadCommonAttributes(theItem, res, mImageMap))
    {
        if (!(mHadAlreadyDefinedError && mAllowAlreadyDefinedResources))
        {
            delete res;
            return false;
        }
        res = TakeOverExisting(*this, res, mImageMap);
    }

    bool drawsIn3D = mApp && mApp->Is3DOn();
    res->mPalletize = !HasAttribute(theItem, "nopal");
    res->mA4R4G4B4 = HasAttribute(theItem, "a4r4g4b4");
    res->mA8R8G8B8 = HasAttribute(theItem, "a8r8g8b8");
    res->mMinimizeSubdivisions = HasAttribute(theItem, "minsubdivide");
    res->mDDSurface = HasAttribute(theItem, "ddsurface");
    res->mPurgeBits = HasAttribute(theItem, "nobits") || (drawsIn3D && HasAttribute(theItem, "nobits3d")) ||
                      (!drawsIn3D && HasAttribute(theItem, "nobits2d"));
    if (HasAttribute(theItem, "alphaimage"))
        res->mAlphaImage = mDefaultPath + AttributeOf(theItem, "alphaimage");
    if (HasAttribute(theItem, "alphacolor"))
    {
        unsigned int colour = 0xFFFFFF;
        std::sscanf(AttributeOf(theItem, "alphacolor").c_str(), "%x", &colour);
        res->mAlphaColor = (int)colour;
    }
    if (HasAttribute(theItem, "variant"))
        res->mVariant = AttributeOf(theItem, "variant");
    if (HasAttribute(theItem, "alphagrid"))
        res->mAlphaGridImage = mDefaultPath + AttributeOf(theItem, "alphagrid");
    if (HasAttribute(theItem, "rows"))
        res->mRows = std::atoi(AttributeOf(theItem, "rows").c_str());
    if (HasAttribute(theItem, "cols"))
        res->mCols = std::atoi(AttributeOf(theItem, "cols").c_str());

    int kind = ANIM_NONE;
    if (HasAttribute(theItem, "anim"))
    {
        std::string anim = AttributeOf(theItem, "anim");
        if (strcasecmp(anim.c_str(), "none") == 0)
            kind = ANIM_NONE;
        else if (strcasecmp(anim.c_str(), "once") == 0)
            kind = ANIM_ONCE;
        else if (strcasecmp(anim.c_str(), "loop") == 0)
            kind = ANIM_LOOP;
        else if (strcasecmp(anim.c_str(), "pingpong") == 0)
            kind = ANIM_PINGPONG;
        else
            return RecordError("Invalid animation type.");
    }
    res->mAnimInfo = ImageAnimation();
    res->mAnimInfo.mKind = kind;
    if (kind != ANIM_NONE)
    {
        int beginDelay = 0, endDelay = 0;
        if (HasAttribute(theItem, "framedelay"))
            res->mAnimInfo.mFrameDelay = std::atoi(AttributeOf(theItem, "framedelay").c_str());
        if (HasAttribute(theItem, "begindelay"))
            beginDelay = std::atoi(AttributeOf(theItem, "begindelay").c_str());
        if (HasAttribute(theItem, "enddelay"))
            endDelay = std::atoi(AttributeOf(theItem, "enddelay").c_str());
        if (HasAttribute(theItem, "perframedelay"))
            res->mAnimInfo.mPerFrameDelays = ReadIntList(AttributeOf(theItem, "perframedelay"));
        if (HasAttribute(theItem, "framemap"))
            res->mAnimInfo.mFrameMap = ReadIntList(AttributeOf(theItem, "framemap"));
        res->mAnimInfo.Setup(res->mRows > res->mCols ? res->mRows : res->mCols, beginDelay, endDelay);
    }
    return true;
}

bool ResourceManager::ReadFontEntry(XMLItem& theItem)
{
    FontRes* res = new FontRes();
    if (!ReadCommonAttributes(theItem, res, mFontMap))
    {
        if (!(mHadAlreadyDefinedError && mAllowAlreadyDefinedResources))
        {
            delete res;
            return false;
        }
        res = TakeOverExisting(*this, res, mFontMap);
    }

    res->mSysFont = res->mPath.compare(0, 5, "!sys:") == 0;
    if (res->mSysFont)
        res->mPath = res->mPath.substr(5);
    if (HasAttribute(theItem, "image"))
        res->mImagePath = AttributeOf(theItem, "image");
    if (HasAttribute(theItem, "tags"))
        res->mTags = AttributeOf(theItem, "tags");
    res->mSize = HasAttribute(theItem, "size") ? std::atoi(AttributeOf(theItem, "size").c_str()) : 0;
    if (res->mSysFont && res->mSize < 1)
        return RecordError("SysFont needs point size");
    res->mBold = HasAttribute(theItem, "bold");
    res->mItalic = HasAttribute(theItem, "italic");
    res->mUnderline = HasAttribute(theItem, "underline");
    res->mShadow = HasAttribute(theItem, "shadow");
    return true;
}

bool ResourceManager::ReadDefaults(XMLItem& theItem)
{
    if (HasAttribute(theItem, "path"))
        mDefaultPath = StripTrailingSeparator(AttributeOf(theItem, "path")) + "/";
    if (HasAttribute(theItem, "idprefix"))
        mDefaultIdPrefix = StripTrailingSeparator(AttributeOf(theItem, "idprefix"));
    return true;
}

} // namespace Vesk
