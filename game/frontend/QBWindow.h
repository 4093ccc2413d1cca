// Thin entry point until the window base lands: the count of open windows.
#pragma once

extern int gOpenWindowCount;
