// Linked into every program of a sanitizer build (cmake/Mareldon.cmake); the
// ASAN_OPTIONS of the environment still override it.
//
// intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 takes a thread-local
// block of a loaded library that happens to start 16 bytes into a page for one with
// the header old glibc versions put before it, and reads the block's bounds from the
// two words in front of it. The leak check at exit then scans that made-up range and
// dies ("Tracer caught signal 11"), now and then, after a run that did nothing wrong.
// Without the interceptor the check leaves the libraries' dynamic thread-local blocks
// out; nothing of ours keeps memory only there.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
