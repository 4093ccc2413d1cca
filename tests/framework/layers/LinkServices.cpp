// Links the services library alone, with nothing of the layers above it, and
// uses a few of its parts: the program fails to link when the library needs
// anything of them, and fails to run when the parts do not work.
#include <cstdio>
#include <cstring>

#include "framework/services/Common.h"
#include "framework/services/Md5Digest.h"
#include "framework/services/XMLParser.h"

using namespace Vesk;

int main()
{
    XMLParser parser;
    parser.UseText(WidenBytes("<Resources id=\"main\"><Image path=\"a.png\"/></Resources>"));
    XMLItem item;
    if (!parser.ReadNext(item) || item.mKind != XMLITEM_OPEN || item.mAttributes["id"] != "main")
    {
        std::fprintf(stderr, "the XML reader did not read the first tag\n");
        return 1;
    }

    // RFC 1321's digest of "abc".
    const uint8_t expected[16] = {0x90, 0x01, 0x50, 0x98, 0x3c, 0xd2, 0x4f, 0xb0,
                                  0xd6, 0x96, 0x3f, 0x7d, 0x28, 0xe1, 0x7f, 0x72};
    Md5Digest digest;
    digest.Init();
    digest.Update("abc", 3);
    uint8_t bytes[16];
    digest.Final(bytes);
    if (std::memcmp(bytes, expected, sizeof(bytes)) != 0)
    {
        std::fprintf(stderr, "the MD5 digest is wrong\n");
        return 1;
    }
    return 0;
}
