// A surface that stands on the pictures below it, as it may.
#pragma once

#include "framework/graphics/Picture.h"
