// A run-time module with one export, loaded by the module tests.
int TestModuleAnswer(void)
{
    return 42;
}
