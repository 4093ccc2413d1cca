// Linked into every fuzz program: the leak checker ignores what outside
// libraries keep per process until their own exit (the same list as
// scripts/lsan.supp), so a target needs no option to run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libcrypto.so\n"
           "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
