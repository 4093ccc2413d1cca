// Thin entry point until the power-ups land: the end entry point the bug
// core calls when the last live bug is gone.
#pragma once

void OnLastBugGone();
