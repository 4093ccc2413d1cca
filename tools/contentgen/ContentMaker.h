// Makes every file of the content set into a ContentSet: the pictures of
// the catalog, the data pictures, the fonts, the sounds with their
// manifest, and the music. Independent files are made on several threads;
// each file's bytes depend only on the generator itself.
#pragma once

#include "tools/contentgen/ContentSet.h"

#include <string>

class ContentMaker
{
public:
    static bool MakeAll(ContentSet& theContent, std::string& theError);
};
