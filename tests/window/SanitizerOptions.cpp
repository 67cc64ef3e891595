// Under the address sanitizer, leak checking is off for this program only: the OpenGL driver (llvmpipe,
// loaded and unloaded with each context), X11 and D-Bus keep small allocations to the end of the process,
// and their frames cannot be unwound to tell them apart from ours. Address errors are still caught, and the
// engine's own leaks are checked by every other test program.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
#endif
