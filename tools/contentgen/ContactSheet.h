// The contact sheet: every catalog picture and data picture scaled into a
// tile with its name, size and frame grid, on one page.
#pragma once

#include <string>

class ContactSheet
{
public:
    // Only pictures whose name starts with thePrefix (all when empty).
    static bool Write(const std::string& thePath, const std::string& thePrefix, std::string& theError);
};
