#line 1 "tuned-sites.cpp"
// Marked constants for the tuned-value tests; the tests rewrite this file's
// lines in a scratch copy of the same name (line numbers matter).
#include "framework/services/TunedValueMarks.h"
int TunedInt() { return M(5); }
double TunedDouble() { return M(1.5); }
const char* TunedText() { return M("plain"); }
int TunedPair() { return M1(7) * 100 + M2(8); }
int TunedNeverCalled() { return M(9); }
