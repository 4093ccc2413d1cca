#line 1
/* open


int TunedInt() { return M("unterminated); }
