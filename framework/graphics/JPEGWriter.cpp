// JPEG writing through libjpeg at the fixed quality 80, with quantisation
// tables of our own and no chroma subsampling.
#include <algorithm>
#include <cstring>
#include <vector>
#include <windows.h>

#include <jerror.h>

#include "framework/graphics/ImageLib.h"
#include "framework/graphics/JPEGCodec.h"

namespace
{
// libjpeg's "start" state of a compressor (its private CSTATE_START).
const int COMPRESSOR_START_STATE = 100;
const int SAVE_QUALITY = 80;
} // namespace

void SetQualityQuantTable(j_compress_ptr theInfo, int theTable, int theQuality,
                          const unsigned char theSet[12][64])
{
    if (theQuality < 0)
        theQuality = 0;
    if (theQuality > 100)
        theQuality = 100;
    if (theInfo->global_state != COMPRESSOR_START_STATE)
        ERREXIT1(theInfo, JERR_BAD_STATE, theInfo->global_state);
    if (theTable < 0 || theTable >= NUM_QUANT_TBLS)
        ERREXIT1(theInfo, JERR_DQT_INDEX, theTable);
    JQUANT_TBL** aSlot = &theInfo->quant_tbl_ptrs[theTable];
    if (*aSlot == nullptr)
        *aSlot = jpeg_alloc_quant_table(reinterpret_cast<j_common_ptr>(theInfo));

    int aLower, anUpper;
    if (theQuality <= 50)
    {
        aLower = theQuality / 10;
        anUpper = aLower + 1;
    }
    else
    {
        aLower = theQuality / 10 + 1;
        anUpper = std::min(aLower + 1, 11);
    }
    if (aLower > 11)
        aLower = 11;
    int aWeight = (theQuality % 10) * 10;
    for (int i = 0; i < DCTSIZE2; i++)
    {
        int aValue = (theSet[aLower][i] * (100 - aWeight) + theSet[anUpper][i] * aWeight) / 100;
        (*aSlot)->quantval[i] = static_cast<UINT16>(std::max(1, std::min(255, aValue)));
    }
    (*aSlot)->sent_table = FALSE;
}

namespace ImageLib
{

namespace
{

bool EncodeJPEG(jpeg_compress_struct* theInfo, JpegErrorManager* theErrors, FILE* theFile,
                const Image* theImage)
{
    if (setjmp(theErrors->mJump))
        return false;
    jpeg_create_compress(theInfo);
    theInfo->image_width = static_cast<JDIMENSION>(theImage->mWidth);
    theInfo->image_height = static_cast<JDIMENSION>(theImage->mHeight);
    theInfo->input_components = 3;
    theInfo->in_color_space = JCS_RGB;
    jpeg_set_defaults(theInfo);
    theInfo->optimize_coding = TRUE;
    jpeg_set_colorspace(theInfo, JCS_YCbCr);
    SetQualityQuantTable(theInfo, 0, SAVE_QUALITY, LUMINANCE_QUALITY_ROWS);
    SetQualityQuantTable(theInfo, 1, SAVE_QUALITY, CHROMINANCE_QUALITY_ROWS);
    if (SAVE_QUALITY > 50)
    {
        theInfo->comp_info[0].h_samp_factor = 1;
        theInfo->comp_info[0].v_samp_factor = 1;
    }
    jpeg_stdio_dest(theInfo, theFile);
    jpeg_start_compress(theInfo, TRUE);
    // Allocated in the compressor's pool, so a jump back frees it too.
    JSAMPARRAY aRow = (*theInfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(theInfo),
                                                     JPOOL_IMAGE, theInfo->image_width * 3, 1);
    for (int y = 0; y < theImage->mHeight; y++)
    {
        const uint32_t* aPixels = theImage->mBits + static_cast<size_t>(y) * theImage->mWidth;
        JSAMPLE* aBytes = aRow[0];
        for (int x = 0; x < theImage->mWidth; x++)
        {
            aBytes[3 * x] = static_cast<JSAMPLE>((aPixels[x] >> 16) & 0xFF);
            aBytes[3 * x + 1] = static_cast<JSAMPLE>((aPixels[x] >> 8) & 0xFF);
            aBytes[3 * x + 2] = static_cast<JSAMPLE>(aPixels[x] & 0xFF);
        }
        jpeg_write_scanlines(theInfo, aRow, 1);
    }
    jpeg_finish_compress(theInfo);
    return true;
}

} // namespace

bool SaveJPEG(const std::string& thePath, const Image* theImage)
{
    if (theImage == nullptr || theImage->mBits == nullptr || theImage->mWidth <= 0 ||
        theImage->mHeight <= 0)
        return false;
    FILE* aFile = win_fopen(thePath.c_str(), "wb");
    if (aFile == nullptr)
        return false;
    jpeg_compress_struct anInfo;
    std::memset(&anInfo, 0, sizeof(anInfo));
    JpegErrorManager anErrors;
    anInfo.err = jpeg_std_error(&anErrors.mPublic);
    anErrors.mPublic.error_exit = JpegErrorExit;
    bool isDone = EncodeJPEG(&anInfo, &anErrors, aFile, theImage);
    jpeg_destroy_compress(&anInfo);
    if (fclose(aFile) != 0)
        isDone = false;
    return isDone;
}

} // namespace ImageLib
