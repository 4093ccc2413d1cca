// Makes every file of main.pak into a ContentSet: the pictures of the
// catalog, the data pictures, the fonts, and the sounds with their
// manifest. Files are made on several threads; each file's bytes depend
// only on the generator itself.
#pragma once

#include "tools/contentgen/ContentSet.h"

#include <string>

class ContentMaker
{
public:
    static bool MakeAll(ContentSet& theContent, std::string& theError);
};
