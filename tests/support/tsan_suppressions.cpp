// ThreadSanitizer's suppressions, linked into every test program of the thread build only
// (SEVENLANE_SANITIZE=thread). cpp-httplib is the system's library, built without the sanitizer:
// the synchronisation compiled into it (its inlined atomics) is out of the sanitizer's sight, so
// the memory copies and compares its server threads make through the sanitizer's interceptors are
// not checked. Everything of ours and every other call stays checked.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions() { return "called_from_lib:libcpp-httplib.so\n"; }
#endif
