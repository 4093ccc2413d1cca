// JPEG reading through libjpeg, with a data source over the pak layer.
#include <cstring>

#include <jerror.h>

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/JPEGCodec.h"
#include "framework/services/PakFile.h"

void JpegErrorExit(j_common_ptr theInfo)
{
    (*theInfo->err->output_message)(theInfo);
    ImageLib::JpegErrorManager* aManager =
        reinterpret_cast<ImageLib::JpegErrorManager*>(theInfo->err);
    longjmp(aManager->mJump, 1);
}

namespace ImageLib
{

namespace
{

const size_t JPEG_READ_BUFFER = 4096;

struct PakSource
{
    jpeg_source_mgr mPublic; // first, so the library's pointer is this record
    PakHandle* mFile;
    JOCTET* mBuffer;
    bool mAtStart;
};

void InitSource(j_decompress_ptr theInfo)
{
    reinterpret_cast<PakSource*>(theInfo->src)->mAtStart = true;
}

boolean FillInputBuffer(j_decompress_ptr theInfo)
{
    PakSource* aSource = reinterpret_cast<PakSource*>(theInfo->src);
    int aRead = PakFileRead(aSource->mBuffer, 1, static_cast<int>(JPEG_READ_BUFFER),
                            aSource->mFile);
    if (aRead <= 0)
    {
        if (aSource->mAtStart)
            ERREXIT(theInfo, JERR_INPUT_EMPTY);
        WARNMS(theInfo, JWRN_JPEG_EOF);
        aSource->mBuffer[0] = 0xFF;
        aSource->mBuffer[1] = JPEG_EOI;
        aRead = 2;
    }
    aSource->mPublic.next_input_byte = aSource->mBuffer;
    aSource->mPublic.bytes_in_buffer = static_cast<size_t>(aRead);
    aSource->mAtStart = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr theInfo, long theCount)
{
    jpeg_source_mgr* aSource = theInfo->src;
    if (theCount <= 0)
        return;
    while (theCount > static_cast<long>(aSource->bytes_in_buffer))
    {
        theCount -= static_cast<long>(aSource->bytes_in_buffer);
        FillInputBuffer(theInfo);
    }
    aSource->next_input_byte += theCount;
    aSource->bytes_in_buffer -= static_cast<size_t>(theCount);
}

void TermSource(j_decompress_ptr) {}

bool DecodeJPEG(jpeg_decompress_struct* theInfo, JpegErrorManager* theErrors, PakHandle* theFile,
                Image** theResult)
{
    Image* volatile anImage = nullptr;
    if (setjmp(theErrors->mJump))
    {
        delete anImage;
        return false;
    }
    jpeg_create_decompress(theInfo);
    PakSource* aSource = static_cast<PakSource*>((*theInfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(theInfo), JPOOL_PERMANENT, sizeof(PakSource)));
    aSource->mBuffer = static_cast<JOCTET*>((*theInfo->mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(theInfo), JPOOL_PERMANENT, JPEG_READ_BUFFER));
    aSource->mFile = theFile;
    aSource->mAtStart = true;
    aSource->mPublic.init_source = InitSource;
    aSource->mPublic.fill_input_buffer = FillInputBuffer;
    aSource->mPublic.skip_input_data = SkipInputData;
    aSource->mPublic.resync_to_restart = jpeg_resync_to_restart;
    aSource->mPublic.term_source = TermSource;
    aSource->mPublic.bytes_in_buffer = 0;
    aSource->mPublic.next_input_byte = nullptr;
    theInfo->src = &aSource->mPublic;

    jpeg_read_header(theInfo, TRUE);
    // Four-component (CMYK) pictures would be read as three: refused.
    if (theInfo->num_components != 1 && theInfo->num_components != 3)
        return false;
    // Refused before anything the size of the picture is allocated.
    if (static_cast<unsigned long long>(theInfo->image_width) * theInfo->image_height >=
        gPixelLimit)
        return false;
    jpeg_start_decompress(theInfo);
    int aComponents = theInfo->output_components;
    if (aComponents != 1 && aComponents != 3)
        return false;
    anImage = MakeImage(theInfo->output_width, theInfo->output_height);
    if (anImage == nullptr)
        return false;
    JSAMPARRAY aRow = (*theInfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(theInfo),
                                                     JPOOL_IMAGE,
                                                     theInfo->output_width * aComponents, 1);
    const size_t aWidth = theInfo->output_width;
    while (theInfo->output_scanline < theInfo->output_height)
    {
        uint32_t* aPixels = anImage->mBits + aWidth * theInfo->output_scanline;
        if (jpeg_read_scanlines(theInfo, aRow, 1) != 1)
            break;
        const JSAMPLE* aSample = aRow[0];
        for (size_t x = 0; x < aWidth; x++)
        {
            if (aComponents == 1)
                aPixels[x] = 0xFF000000u + aSample[x] * 0x010101u;
            else
                aPixels[x] = 0xFF000000u | (uint32_t(aSample[3 * x]) << 16) |
                             (uint32_t(aSample[3 * x + 1]) << 8) | aSample[3 * x + 2];
        }
    }
    jpeg_finish_decompress(theInfo);
    *theResult = anImage;
    return true;
}

} // namespace

Image* GetJPEGImage(const std::string& theFileName)
{
    PakHandle* aFile = PakFileOpen(theFileName.c_str(), "rb");
    if (aFile == nullptr)
        return nullptr;
    jpeg_decompress_struct anInfo;
    std::memset(&anInfo, 0, sizeof(anInfo));
    JpegErrorManager anErrors;
    anInfo.err = jpeg_std_error(&anErrors.mPublic);
    anErrors.mPublic.error_exit = JpegErrorExit;
    Image* anImage = nullptr;
    if (!DecodeJPEG(&anInfo, &anErrors, aFile, &anImage))
        anImage = nullptr;
    jpeg_destroy_decompress(&anInfo);
    PakFileClose(aFile);
    return anImage;
}

} // namespace ImageLib
