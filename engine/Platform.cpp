#include "engine/Platform.h"

namespace eng {

namespace {
// Each host sets its own at start; until then a development build counts as the developer's desk.
PlatformKind& Kind() {
#if !defined(NDEBUG)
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
