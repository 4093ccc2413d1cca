// What the JPEG reader and writer share: the error manager whose exit jumps
// back to the caller, and the quality-table helper of the writer.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace ImageLib
{

struct JpegErrorManager
{
    jpeg_error_mgr mPublic; // first, so the library's pointer is this record
    jmp_buf mJump;
};

} // namespace ImageLib

// Outputs the library's message, then jumps back to the reader or writer.
void JpegErrorExit(j_common_ptr theInfo);

// theSet holds 12 rows of 64 steps, coarse to fine, in natural order.
void SetQualityQuantTable(j_compress_ptr theInfo, int theTable, int theQuality,
                          const unsigned char theSet[12][64]);

namespace ImageLib
{
extern const unsigned char LUMINANCE_QUALITY_ROWS[12][64];
extern const unsigned char CHROMINANCE_QUALITY_ROWS[12][64];
} // namespace ImageLib
