// The resource manifest's entries (pictures, sounds and fonts by group and
// id) and their loading, a whole group at once or one entry per call, with
// getters that throw ResourceManagerException for an id that is not loaded.
#pragma once

#include <exception>
#include <list>
#include <map>
#include <set>
#include <string>

#include "framework/graphics/ImageAnimation.h"
#include "framework/graphics/SharedImageHandle.h"

namespace Vesk
{

class DDImage;
class Font;
class MemoryImage;
class VeskAppBase;
class XMLItem;
class XMLParser;

enum ResourceKind
{
    RESKIND_IMAGE = 0,
    RESKIND_SOUND = 1,
    RESKIND_FONT = 2
};

class ResourceManagerException : public std::exception
{
public:
    std::string mWhat;

    explicit ResourceManagerException(const std::string& theWhat) : mWhat(theWhat) {}
};

// Group names are compared without regard to case, ids exactly.
struct NoCaseLess
{
    bool operator()(const std::string& theLeft, const std::string& theRight) const;
};

class ResourceManager
{
public:
    class BaseRes
    {
    public:
        ResourceKind mType;
        std::string mId;
        std::string mResGroup;
        std::string mPath;
        std::map<std::string, std::string> mXMLAttributes;
        bool mFromProgram = false;

        explicit BaseRes(ResourceKind theType) : mType(theType) {}
        virtual ~BaseRes() {}
        virtual void ReleaseObject() {}
    };

    class ImageRes : public BaseRes
    {
    public:
        SharedImageHandle mImage;
        std::string mAlphaImage;
        std::string mAlphaGridImage;
        std::string mVariant;
        bool mPalletize = true;
        bool mA4R4G4B4 = false;
        bool mA8R8G8B8 = false;
        bool mDDSurface = false;
        bool mPurgeBits = false;
        bool mMinimizeSubdivisions = false;
        int mRows = 1;
        int mCols = 1;
        int mAlphaColor = 0xFFFFFF;
        ImageAnimation mAnimInfo;

        ImageRes() : BaseRes(RESKIND_IMAGE) {}
        void ReleaseObject() override { mImage.Release(); }
    };

    class SoundRes : public BaseRes
    {
    public:
        int mSoundId = -1;
        double mVolume = -1.0;
        int mPanning = 0;
        VeskAppBase* mApp = nullptr;

        SoundRes() : BaseRes(RESKIND_SOUND) {}
        void ReleaseObject() override;
    };

    class FontRes : public BaseRes
    {
    public:
        Font* mFont = nullptr;
        DDImage* mImage = nullptr;
        std::string mImagePath;
        std::string mTags;
        bool mSysFont = false;
        bool mBold = false;
        bool mItalic = false;
        bool mUnderline = false;
        bool mShadow = false;
        int mSize = 0;

        FontRes() : BaseRes(RESKIND_FONT) {}
        void ReleaseObject() override;
    };

    typedef std::map<std::string, BaseRes*> ResMap;
    typedef std::list<BaseRes*> ResList;
    typedef std::map<std::string, ResList, NoCaseLess> ResGroupMap;

    std::set<std::string, NoCaseLess> mLoadedGroups;
    ResMap mImageMap;
    ResMap mSoundMap;
    ResMap mFontMap;
    XMLParser* mXMLParser;
    std::string mErrorText;
    bool mHasFailed;
    VeskAppBase* mApp;
    std::string mCurResGroup;
    std::string mDefaultPath;
    std::string mDefaultIdPrefix;
    bool mAllowMissingProgramResources;
    bool mAllowAlreadyDefinedResources;
    bool mHadAlreadyDefinedError;
    ResGroupMap mResGroupMap;
    ResList* mCurResGroupList;
    ResList::iterator mCurResGroupListItr;

public:
    explicit ResourceManager(VeskAppBase* theApp);

    // Manifest reading steps, in slot order.
    virtual bool ReadCommonAttributes(XMLItem& theItem, BaseRes* theRes, ResMap& theMap);
    virtual bool ReadSoundEntry(XMLItem& theItem);
    virtual bool ReadImageEntry(XMLItem& theItem);
    virtual bool ReadFontEntry(XMLItem& theItem);
    virtual bool ReadDefaults(XMLItem& theItem);
    virtual bool ReadGroupBody();
    virtual void FreeGroup(const std::string& theGroup);
    virtual void FreeMapEntries(ResMap& theMap, const std::string& theGroup);
    virtual bool LoadImageEntry(ImageRes* theRes);
    virtual bool LoadFontEntry(FontRes* theRes);
    virtual bool LoadSoundEntry(SoundRes* theRes);
    virtual ~ResourceManager();
    virtual bool LoadNextInGroup();
    virtual void OnEntryLoaded(BaseRes* theRes) { (void)theRes; }
    virtual void BeginGroupLoad(const std::string& theGroup);
    virtual bool LoadGroup(const std::string& theGroup);
    virtual SharedImageHandle ImageOrThrow(const std::string& theId);
    virtual int SoundOrThrow(const std::string& theId);
    virtual Font* FontOrThrow(const std::string& theId);

    bool LoadManifest(const std::string& thePath);
    bool ReadManifestBody();
    bool RecordError(const std::string& theText);
    bool HadError() const { return mHasFailed; }
    std::string ErrorText() const { return mErrorText; }
    Font* FindFont(const std::string& theId);

    bool MergeAlphaImage(MemoryImage* theImage, ImageRes* theRes);
    bool MergeAlphaGrid(ImageRes* theRes, MemoryImage* theImage);

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;
};

} // namespace Vesk
