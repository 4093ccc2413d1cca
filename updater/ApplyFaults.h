// A seam for the apply's robustness tests: when set, it is asked before
// every step of an apply that changes a file or folder (staging, journal,
// commit and roll-back), and a false answer makes that step fail as a full
// disk would. Never set outside tests; not exported from the library.
#pragma once

namespace DiffArchive
{
extern bool (*gApplyFileStepHook)();

inline bool ApplyFileStepAllowed()
{
    return gApplyFileStepHook == nullptr || gApplyFileStepHook();
}
} // namespace DiffArchive
