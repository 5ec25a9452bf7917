// Compiles the precompiled GoogleTest header the test programs share; it does nothing.
int main() { return 0; }
