#line 1
// comment
// comment
int TunedInt() { return M(0x2A); } // M(1) in a comment
double TunedDouble() { return M(-2.25f); }
const char* TunedText() { return M("say \"hi\"\n"); } /* M(3) */
int TunedPair() { return M2(80) + SUM(1) + M1(70) * 100; }
int TunedNeverCalled() { return M(90); }
