// SPDX-FileCopyrightText: 2026 the hexagram authors
// SPDX-License-Identifier: MIT

// windowlesscontext.cpp: an OpenGL context made through EGL with no window
// system at all, in which the view's drawing makes the picture off screen.
#include "windowlesscontext.h"

#include "wgl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// Whether the space-separated `list` holds `name` as a whole word.
bool listed(const char* list, const char* name)
{
    if (!list)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

template <typename Function> Function lookUp(const char* name)
{
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

} // namespace

// The framebuffer object's calls, which are not in the GL library's oldest
// interface: looked up in the driver, as Qt does.
struct WindowlessContext::Functions
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = lookUp<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers
        = lookUp<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = lookUp<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus
        = lookUp<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = lookUp<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers
        = lookUp<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = lookUp<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage
        = lookUp<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer
        = lookUp<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");

    bool complete() const
    {
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && checkFramebufferStatus
            && genRenderbuffers && deleteRenderbuffers && bindRenderbuffer && renderbufferStorage
            && framebufferRenderbuffer;
    }
};

WindowlessContext::WindowlessContext()
{
    // Mesa's EGL prints warnings of its own while it looks for a driver;
    // what is missing is told once, by the caller, in one line.
    if (!qEnvironmentVariableIsSet("EGL_LOG_LEVEL"))
        qputenv("EGL_LOG_LEVEL", "fatal");
    open();
}

WindowlessContext::~WindowlessContext()
{
    release();
}

void WindowlessContext::release()
{
    if (!display)
        return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context)
        eglDestroyContext(display, context);
    eglTerminate(display);
    context = nullptr;
    display = nullptr;
}

// Mesa's surfaceless platform first, which needs no device at all and
// draws with llvmpipe where there is no GPU; then each EGL device.
bool WindowlessContext::open()
{
    const char* clients = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    const auto platformDisplay = lookUp<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
    missing = QStringLiteral("the EGL library finds no driver that draws without a window system");
    if (!platformDisplay || !listed(clients, "EGL_EXT_platform_base"))
        return false;
    std::vector<void*> candidates;
    if (listed(clients, "EGL_MESA_platform_surfaceless"))
        candidates.push_back(platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr));
    const auto queryDevices = lookUp<PFNEGLQUERYDEVICESEXTPROC>("eglQueryDevicesEXT");
    if (queryDevices && listed(clients, "EGL_EXT_platform_device")) {
        constexpr EGLint mostDevices = 16;
        std::array<EGLDeviceEXT, mostDevices> devices {};
        EGLint count = 0;
        if (queryDevices(mostDevices, devices.data(), &count))
            for (EGLint i = 0; i < count; ++i)
                candidates.push_back(platformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr));
    }
    // A display that fails is let go before the next is tried.
    return std::any_of(candidates.begin(), candidates.end(), [this](void* candidate) {
        if (candidate == EGL_NO_DISPLAY)
            return false;
        if (openOn(candidate))
            return true;
        release();
        return false;
    });
}

// On one display: a compatibility-profile OpenGL context, current with no
// surface. Leaves `display` and `context` set where it has made them, for
// release().
bool WindowlessContext::openOn(void* candidate)
{
    if (!eglInitialize(candidate, nullptr, nullptr))
        return false;
    display = candidate;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!listed(eglQueryString(display, EGL_CLIENT_APIS), "OpenGL") || !eglBindAPI(EGL_OPENGL_API)) {
        missing = QStringLiteral("the EGL driver draws no desktop OpenGL");
        return false;
    }
    if (!listed(extensions, "EGL_KHR_surfaceless_context")) {
        missing
            = QStringLiteral("the EGL driver cannot draw without a surface (EGL_KHR_surfaceless_context)");
        return false;
    }
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!listed(extensions, "EGL_KHR_no_config_context")) {
        const std::array<EGLint, 5> wanted
            = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, wanted.data(), &config, 1, &count) || count < 1) {
            missing = QStringLiteral("the EGL driver has no configuration for desktop OpenGL");
            return false;
        }
    }
    const std::array<EGLint, 3> compatibility
        = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, compatibility.data());
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        missing = QStringLiteral("the OpenGL driver makes no compatibility-profile context, which the "
                                 "figure's fixed-function drawing needs");
        return false;
    }
    return canDrawTheFigure();
}

bool WindowlessContext::canDrawTheFigure()
{
    // A core profile has no fixed-function calls; its version is 3.2 or
    // later, so the profile can be asked for.
    GLint profile = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
    // An older version knows no profile: that error is the one it gives.
    glGetError();
    if ((profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0) {
        missing = QStringLiteral("the OpenGL driver gives only a core-profile context, without the "
                                 "fixed-function calls the figure is drawn with");
        return false;
    }
    functions = std::make_unique<Functions>();
    if (!functions->complete()) {
        missing = QStringLiteral("the OpenGL driver has no framebuffer objects");
        return false;
    }
    missing.clear();
    return true;
}

bool WindowlessContext::renderStrips(const FigureParameters& figure, const QSize& picture,
    const QRect& square, const QColor& background, int rows,
    const std::function<bool(QByteArray strip)>& take)
{
    if (!missing.isEmpty() || rows < 1)
        return false;
    const Functions& gl = *functions;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    gl.genFramebuffers(1, &framebuffer);
    gl.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.genRenderbuffers(1, &colour);
    gl.bindRenderbuffer(GL_RENDERBUFFER, colour);
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, picture.width(), picture.height());
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    bool read = false;
    if (glGetError() == GL_NO_ERROR && gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        paintPicture(figure, picture, square, background);
        read = readFrameStrips(picture, background.alpha() < 255, rows, take);
    }
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.deleteRenderbuffers(1, &colour);
    gl.deleteFramebuffers(1, &framebuffer);
    return read;
}
