// Thin entry point until the pop-up windows land: how many are open.
#pragma once

extern int gOpenWindowCount;
