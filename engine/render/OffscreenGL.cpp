/*
 * Opens a surfaceless EGL display, makes an OpenGL 3.3 core context on it and leaves that context
 * current on the calling thread. Create does the steps in the order EGL needs and reports the
 * first that fails. The object owns display and context, and its destructor releases them.
 */
#include "engine/render/OffscreenGL.h"

#include <epoxy/egl.h>

namespace ls {

std::unique_ptr<OffscreenGL> OffscreenGL::Create(std::string& error) {
    // Without a display this asks for client extensions, which can be checked before any display
    // is opened.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "no surfaceless EGL platform";
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error = "cannot open a surfaceless EGL display";
        return nullptr;
    }
    // From here on an early return destroys `gl`, whose destructor terminates the display and any
    // context stored so far.
    std::unique_ptr<OffscreenGL> gl(new OffscreenGL());
    gl->display_ = display;
    // The bound API decides what eglCreateContext makes; EGL's default is OpenGL ES.
    if (!epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context") || !eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL offers no desktop OpenGL without a surface";
        return nullptr;
    }
    // No surface is ever made, so any configuration will do; without one, a context may have none.
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        if (!epoxy_has_egl_extension(display, "EGL_KHR_no_config_context")) {
            error = "EGL has no OpenGL configuration";
            return nullptr;
        }
        config = EGL_NO_CONFIG_KHR;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = "no OpenGL 3.3 core context from EGL";
        return nullptr;
    }
    gl->context_ = context;
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "the offscreen OpenGL context cannot be made current";
        return nullptr;
    }
    return gl;
}

void OffscreenGL::MakeCurrent() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

OffscreenGL::~OffscreenGL() {
    if (!display_) return;
    // A context that is still current would only be marked for deletion, so it is released first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

}  // namespace ls
