#include "engine/Platform.h"

namespace eng {

namespace {
PlatformKind& Kind() {
#if defined(__ANDROID__)
    static PlatformKind kind = PlatformKind::AndroidDevice;
#elif defined(__EMSCRIPTEN__)
    static PlatformKind kind = PlatformKind::Web;
#elif !defined(NDEBUG)
    static PlatformKind kind = PlatformKind::DesktopDevelopment;
#else
    static PlatformKind kind = PlatformKind::Desktop;
#endif
    return kind;
}
}  // namespace

PlatformKind Platform::Current() { return Kind(); }
void Platform::Set(PlatformKind kind) { Kind() = kind; }

}  // namespace eng
