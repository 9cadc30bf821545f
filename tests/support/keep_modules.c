/* Preloaded into sanitized test runs: libraries stay loaded to the end, so the
 * leak checker can still see what the OpenGL driver keeps in its globals, and
 * names their modules instead of "unknown". */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
