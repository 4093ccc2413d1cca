#pragma once
#include "framework/graphics/MemoryImage.h"
namespace Vesk { class DDInterface; class DDImage : public MemoryImage { public: explicit DDImage(DDInterface*);
 static DDImage* LoadFromCache(const std::string&, const std::string&); void StoreInCache(const std::string&, const std::string&); }; }
