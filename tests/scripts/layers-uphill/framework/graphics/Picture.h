// A picture that reaches up into the display: the layer check must name it.
#pragma once

#include "framework/display/Surface.h"
#include "framework/graphics/Color.h"
