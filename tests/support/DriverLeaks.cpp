// DriverLeaks.cpp: leaks the OpenGL driver makes on its own, told to the leak
// checker of sanitized runs so that they do not hide ours.
//
// Mesa's software driver allocates the stage that serves feedback mode the
// first time a context enters it and does not free it with the context; the
// tests that read drawn vertices back through feedback mode would otherwise
// fail on memory that is not theirs. Only allocations made inside the driver
// itself match.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\n"; }
