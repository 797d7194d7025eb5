// The window tests load the system's display and GL drivers (D-Bus, X11, Mesa), which keep allocations
// until the process ends; LeakSanitizer is told to ignore leaks that come from those libraries only.

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:libX11.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n";
}
