// j2k-codec.dll: the JPEG 2000 codec library's entry points over OpenJPEG,
// exported under their plain names (the module loader finds them by the
// decorated names the picture loader binds, "_J2K_Decode@20").
// Covers: J2K_getVersion, J2K_OpenCustom (the whole stream read through the
// caller's seek and read callbacks), J2K_OpenFile, J2K_Close, J2K_GetInfo,
// J2K_GetResolutionDimensions, J2K_Decode into 32-bit ARGB rows with the
// options "bpp=4" and "rl=N" (N resolution levels dropped), J2K_getLastError,
// J2K_getErrorStr. Raw codestreams and JP2 files; one to four components
// (grey, grey + alpha, RGB, RGB + alpha), any precision, subsampled
// components sampled at the nearest position.
// Leaves out: other bpp values, YCC colour spaces and ICC profiles (taken
// as RGB), palettes of JP2 files, tiles decoded one by one, streams over
// 256 MB, pictures of more than 2^26 samples.
#include <openjpeg.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/modules/j2k/J2KCodec.h"
#include "win32/HostPath.h"

#define J2K_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{
enum J2KError
{
    kNoError = 0,
    kBadArgument,
    kReadFailed,
    kNotJpeg2000,
    kBadHeader,
    kTooLarge,
    kBadOptions,
    kBufferTooSmall,
    kDecodeFailed,
    kUnsupportedLayout,
};

const char* const kErrorTexts[] = {
    "No error",
    "Invalid handle or argument",
    "The stream could not be read",
    "Not a JPEG 2000 codestream or JP2 file",
    "The picture header could not be read",
    "The picture is too large",
    "Unsupported decoding options",
    "The pixel buffer is too small",
    "The picture could not be decoded",
    "Unsupported component layout",
};

const size_t kMaxStreamBytes = 256u << 20;
const uint64_t kMaxSamples = 1u << 26;
const int kVersion = 0x120000;

thread_local int gLastError = kNoError;

void* Fail(int theError)
{
    gLastError = theError;
    return nullptr;
}

int FailCode(int theError)
{
    gLastError = theError;
    return theError;
}

struct Picture
{
    std::vector<unsigned char> mBytes;
    OPJ_CODEC_FORMAT mFormat = OPJ_CODEC_J2K;
    int mWidth = 0;
    int mHeight = 0;
    int mComponents = 0;
    int mResolutions = 1;
};

// Reads from the stream bytes held in memory.
struct MemoryStream
{
    const std::vector<unsigned char>* mBytes;
    size_t mPos;
};

OPJ_SIZE_T ReadMemory(void* theBuffer, OPJ_SIZE_T theCount, void* theData)
{
    MemoryStream* aStream = static_cast<MemoryStream*>(theData);
    size_t aLeft = aStream->mBytes->size() - aStream->mPos;
    if (aLeft == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    size_t aCount = theCount < aLeft ? theCount : aLeft;
    std::memcpy(theBuffer, aStream->mBytes->data() + aStream->mPos, aCount);
    aStream->mPos += aCount;
    return aCount;
}

OPJ_OFF_T SkipMemory(OPJ_OFF_T theCount, void* theData)
{
    MemoryStream* aStream = static_cast<MemoryStream*>(theData);
    if (theCount < 0 && static_cast<size_t>(-theCount) > aStream->mPos)
        return -1;
    size_t aTarget = aStream->mPos + theCount;
    if (aTarget > aStream->mBytes->size())
        aTarget = aStream->mBytes->size();
    OPJ_OFF_T aSkipped = static_cast<OPJ_OFF_T>(aTarget) - static_cast<OPJ_OFF_T>(aStream->mPos);
    aStream->mPos = aTarget;
    return aSkipped;
}

OPJ_BOOL SeekMemory(OPJ_OFF_T theOffset, void* theData)
{
    MemoryStream* aStream = static_cast<MemoryStream*>(theData);
    if (theOffset < 0 || static_cast<uint64_t>(theOffset) > aStream->mBytes->size())
        return OPJ_FALSE;
    aStream->mPos = static_cast<size_t>(theOffset);
    return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

// One decoder over the picture's bytes: codec, stream and the header read.
class Decoder
{
public:
    explicit Decoder(const Picture& thePicture) : mMemory{&thePicture.mBytes, 0}
    {
        mStream = opj_stream_create(64 * 1024, OPJ_TRUE);
        mCodec = opj_create_decompress(thePicture.mFormat);
        if (mStream == nullptr || mCodec == nullptr)
            return;
        opj_stream_set_user_data(mStream, &mMemory, nullptr);
        opj_stream_set_user_data_length(mStream, thePicture.mBytes.size());
        opj_stream_set_read_function(mStream, ReadMemory);
        opj_stream_set_skip_function(mStream, SkipMemory);
        opj_stream_set_seek_function(mStream, SeekMemory);
        opj_set_error_handler(mCodec, Quiet, nullptr);
        opj_set_warning_handler(mCodec, Quiet, nullptr);
        opj_set_info_handler(mCodec, Quiet, nullptr);
    }
    ~Decoder()
    {
        if (mImage != nullptr)
            opj_image_destroy(mImage);
        if (mCodec != nullptr)
            opj_destroy_codec(mCodec);
        if (mStream != nullptr)
            opj_stream_destroy(mStream);
    }
    bool ReadHeader(int theReduce)
    {
        if (mStream == nullptr || mCodec == nullptr)
            return false;
        opj_dparameters_t aParameters;
        opj_set_default_decoder_parameters(&aParameters);
        aParameters.cp_reduce = static_cast<OPJ_UINT32>(theReduce);
        return opj_setup_decoder(mCodec, &aParameters) && opj_read_header(mStream, mCodec, &mImage) &&
               mImage != nullptr;
    }
    bool Decode() { return opj_decode(mCodec, mStream, mImage) && opj_end_decompress(mCodec, mStream); }
    int Resolutions()
    {
        opj_codestream_info_v2_t* anInfo = opj_get_cstr_info(mCodec);
        if (anInfo == nullptr)
            return 1;
        int aCount = anInfo->m_default_tile_info.tccp_info != nullptr
                         ? static_cast<int>(anInfo->m_default_tile_info.tccp_info[0].numresolutions)
                         : 1;
        opj_destroy_cstr_info(&anInfo);
        return aCount > 0 ? aCount : 1;
    }
    opj_image_t* Image() const { return mImage; }

private:
    MemoryStream mMemory;
    opj_stream_t* mStream = nullptr;
    opj_codec_t* mCodec = nullptr;
    opj_image_t* mImage = nullptr;
};

bool FormatOf(const std::vector<unsigned char>& theBytes, OPJ_CODEC_FORMAT& theFormat)
{
    static const unsigned char kJp2Signature[] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 13, 10, 0x87, 10};
    static const unsigned char kCodestream[] = {0xFF, 0x4F, 0xFF, 0x51};
    if (theBytes.size() >= sizeof kJp2Signature && std::memcmp(theBytes.data(), kJp2Signature, sizeof kJp2Signature) == 0)
    {
        theFormat = OPJ_CODEC_JP2;
        return true;
    }
    if (theBytes.size() >= sizeof kCodestream && std::memcmp(theBytes.data(), kCodestream, sizeof kCodestream) == 0)
    {
        theFormat = OPJ_CODEC_J2K;
        return true;
    }
    return false;
}

int ReducedSize(int theSize, int theLevel)
{
    return static_cast<int>((static_cast<int64_t>(theSize) + (int64_t(1) << theLevel) - 1) >> theLevel);
}

void* OpenBytes(std::vector<unsigned char>&& theBytes)
{
    Picture* aPicture = new Picture;
    aPicture->mBytes = std::move(theBytes);
    if (!FormatOf(aPicture->mBytes, aPicture->mFormat))
    {
        delete aPicture;
        return Fail(kNotJpeg2000);
    }
    Decoder aDecoder(*aPicture);
    if (!aDecoder.ReadHeader(0))
    {
        delete aPicture;
        return Fail(kBadHeader);
    }
    const opj_image_t* anImage = aDecoder.Image();
    int64_t aWidth = static_cast<int64_t>(anImage->x1) - anImage->x0;
    int64_t aHeight = static_cast<int64_t>(anImage->y1) - anImage->y0;
    if (aWidth <= 0 || aHeight <= 0 || anImage->numcomps == 0)
    {
        delete aPicture;
        return Fail(kBadHeader);
    }
    if (static_cast<uint64_t>(aWidth) * static_cast<uint64_t>(aHeight) * anImage->numcomps > kMaxSamples)
    {
        delete aPicture;
        return Fail(kTooLarge);
    }
    aPicture->mWidth = static_cast<int>(aWidth);
    aPicture->mHeight = static_cast<int>(aHeight);
    aPicture->mComponents = static_cast<int>(anImage->numcomps);
    aPicture->mResolutions = aDecoder.Resolutions();
    gLastError = kNoError;
    return aPicture;
}

// "bpp=4,rl=0": four bytes per pixel, and the resolution levels to drop.
bool ParseOptions(const char* theOptions, int& theReduce)
{
    theReduce = 0;
    if (theOptions == nullptr)
        return true;
    std::string aText = theOptions;
    size_t aPos = 0;
    while (aPos < aText.size())
    {
        size_t anEnd = aText.find(',', aPos);
        if (anEnd == std::string::npos)
            anEnd = aText.size();
        std::string anItem = aText.substr(aPos, anEnd - aPos);
        aPos = anEnd + 1;
        if (anItem.empty())
            continue;
        size_t anEquals = anItem.find('=');
        if (anEquals == std::string::npos)
            return false;
        std::string aKey = anItem.substr(0, anEquals);
        std::string aValue = anItem.substr(anEquals + 1);
        if (aValue.empty() || aValue.size() > 2 || aValue.find_first_not_of("0123456789") != std::string::npos)
            return false;
        int aNumber = std::stoi(aValue);
        if (aKey == "bpp" && aNumber == 4)
            continue;
        if (aKey == "rl")
        {
            theReduce = aNumber;
            continue;
        }
        return false;
    }
    return true;
}

// A component's sample widened to 0..255.
struct ComponentReader
{
    const opj_image_comp_t* mComponent;
    int mShift;     // for precisions above 8
    uint32_t mMax;  // for precisions below 8
    int32_t mOffset; // signed samples are centred on 0

    explicit ComponentReader(const opj_image_comp_t* theComponent) : mComponent(theComponent)
    {
        int aPrecision = static_cast<int>(theComponent->prec);
        mShift = aPrecision > 8 ? aPrecision - 8 : 0;
        mMax = aPrecision < 8 ? (1u << aPrecision) - 1 : 0;
        mOffset = theComponent->sgnd ? static_cast<int32_t>(1u << (aPrecision - 1)) : 0;
    }
    uint32_t At(uint32_t theX, uint32_t theY) const
    {
        int64_t aValue = static_cast<int64_t>(mComponent->data[static_cast<size_t>(theY) * mComponent->w + theX]) +
                         mOffset;
        int64_t aTop = (int64_t(1) << mComponent->prec) - 1;
        aValue = aValue < 0 ? 0 : aValue > aTop ? aTop : aValue;
        if (mMax != 0)
            return static_cast<uint32_t>(aValue * 255 / mMax);
        return static_cast<uint32_t>(aValue >> mShift);
    }
};
} // namespace

J2K_EXPORT int J2K_getVersion()
{
    return kVersion;
}

J2K_EXPORT void* J2K_OpenCustom(void* theFile, J2K_Callbacks* theCallbacks)
{
    if (theCallbacks == nullptr || theCallbacks->mSeek == nullptr || theCallbacks->mRead == nullptr)
        return Fail(kBadArgument);
    if (theCallbacks->mSeek(theFile, 0) != 0)
        return Fail(kReadFailed);
    std::vector<unsigned char> aBytes;
    unsigned char aChunk[64 * 1024];
    for (;;)
    {
        int aRead = theCallbacks->mRead(aChunk, static_cast<int>(sizeof aChunk), theFile);
        if (aRead <= 0)
            break;
        if (static_cast<size_t>(aRead) > sizeof aChunk || aBytes.size() + aRead > kMaxStreamBytes)
            return Fail(aBytes.size() + aRead > kMaxStreamBytes ? kTooLarge : kReadFailed);
        aBytes.insert(aBytes.end(), aChunk, aChunk + aRead);
    }
    return OpenBytes(std::move(aBytes));
}

J2K_EXPORT void* J2K_OpenFile(const char* theFileName)
{
    if (theFileName == nullptr)
        return Fail(kBadArgument);
    FILE* aFile = std::fopen(Win32Host::TranslatePath(theFileName).c_str(), "rb");
    if (aFile == nullptr)
        return Fail(kReadFailed);
    std::vector<unsigned char> aBytes;
    unsigned char aChunk[64 * 1024];
    size_t aRead;
    while ((aRead = std::fread(aChunk, 1, sizeof aChunk, aFile)) > 0)
    {
        if (aBytes.size() + aRead > kMaxStreamBytes)
        {
            std::fclose(aFile);
            return Fail(kTooLarge);
        }
        aBytes.insert(aBytes.end(), aChunk, aChunk + aRead);
    }
    std::fclose(aFile);
    return OpenBytes(std::move(aBytes));
}

J2K_EXPORT void J2K_Close(void* theHandle)
{
    delete static_cast<Picture*>(theHandle);
}

J2K_EXPORT int J2K_GetInfo(void* theHandle, int* theWidth, int* theHeight, int* theComponents)
{
    const Picture* aPicture = static_cast<const Picture*>(theHandle);
    if (aPicture == nullptr || theWidth == nullptr || theHeight == nullptr || theComponents == nullptr)
        return FailCode(kBadArgument);
    *theWidth = aPicture->mWidth;
    *theHeight = aPicture->mHeight;
    *theComponents = aPicture->mComponents;
    return kNoError;
}

J2K_EXPORT int J2K_GetResolutionDimensions(void* theHandle, int theLevel, int* theWidth, int* theHeight)
{
    const Picture* aPicture = static_cast<const Picture*>(theHandle);
    if (aPicture == nullptr || theWidth == nullptr || theHeight == nullptr || theLevel < 0 ||
        theLevel >= aPicture->mResolutions)
        return FailCode(kBadArgument);
    *theWidth = ReducedSize(aPicture->mWidth, theLevel);
    *theHeight = ReducedSize(aPicture->mHeight, theLevel);
    return kNoError;
}

J2K_EXPORT int J2K_Decode(void* theHandle, unsigned char** theBuffer, int* theSize, const char* theOptions,
                          int* thePitch)
{
    const Picture* aPicture = static_cast<const Picture*>(theHandle);
    if (aPicture == nullptr || theBuffer == nullptr || *theBuffer == nullptr || theSize == nullptr ||
        thePitch == nullptr)
        return FailCode(kBadArgument);
    int aReduce = 0;
    if (!ParseOptions(theOptions, aReduce) || aReduce >= aPicture->mResolutions)
        return FailCode(kBadOptions);
    int aWidth = ReducedSize(aPicture->mWidth, aReduce);
    int aHeight = ReducedSize(aPicture->mHeight, aReduce);
    int64_t aPitch = *thePitch;
    if (aPitch < static_cast<int64_t>(aWidth) * 4 || *theSize < 0 ||
        static_cast<int64_t>(*theSize) < aPitch * (aHeight - 1) + static_cast<int64_t>(aWidth) * 4)
        return FailCode(kBufferTooSmall);

    Decoder aDecoder(*aPicture);
    if (!aDecoder.ReadHeader(aReduce))
        return FailCode(kBadHeader);
    if (!aDecoder.Decode())
        return FailCode(kDecodeFailed);
    const opj_image_t* anImage = aDecoder.Image();
    int aComponents = static_cast<int>(anImage->numcomps);
    if (aComponents < 1)
        return FailCode(kUnsupportedLayout);
    std::vector<ComponentReader> aReaders;
    for (int c = 0; c < aComponents && c < 4; ++c)
    {
        const opj_image_comp_t* aComponent = &anImage->comps[c];
        if (aComponent->data == nullptr || aComponent->w == 0 || aComponent->h == 0 || aComponent->prec < 1 ||
            aComponent->prec > 31)
            return FailCode(kUnsupportedLayout);
        aReaders.emplace_back(aComponent);
    }
    const bool aGrey = aComponents < 3;
    const bool anAlpha = aComponents == 2 || aComponents >= 4;
    for (int y = 0; y < aHeight; ++y)
    {
        unsigned char* aRow = *theBuffer + aPitch * y;
        for (int x = 0; x < aWidth; ++x)
        {
            uint32_t aSample[4];
            for (size_t c = 0; c < aReaders.size(); ++c)
            {
                const opj_image_comp_t* aComponent = aReaders[c].mComponent;
                uint32_t aX = static_cast<uint32_t>(static_cast<uint64_t>(x) * aComponent->w / aWidth);
                uint32_t aY = static_cast<uint32_t>(static_cast<uint64_t>(y) * aComponent->h / aHeight);
                aSample[c] = aReaders[c].At(aX, aY);
            }
            uint32_t aRed = aSample[0];
            uint32_t aGreen = aGrey ? aSample[0] : aSample[1];
            uint32_t aBlue = aGrey ? aSample[0] : aSample[2];
            uint32_t anAlphaValue = !anAlpha ? 255 : aGrey ? aSample[1] : aSample[3];
            uint32_t aPixel = anAlphaValue << 24 | aRed << 16 | aGreen << 8 | aBlue;
            std::memcpy(aRow + static_cast<size_t>(x) * 4, &aPixel, 4);
        }
    }
    gLastError = kNoError;
    return kNoError;
}

J2K_EXPORT int J2K_getLastError()
{
    return gLastError;
}

J2K_EXPORT const char* J2K_getErrorStr(int theError)
{
    if (theError < 0 || theError >= static_cast<int>(sizeof kErrorTexts / sizeof kErrorTexts[0]))
        return "Unknown error";
    return kErrorTexts[theError];
}
