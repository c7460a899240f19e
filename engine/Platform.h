#pragma once
// Which platform the game believes it runs on. The desktop development environment only changes
// defaults meant for developers (e.g. starting gold); the browser host sets Web.
namespace eng {

enum class PlatformKind { AndroidDevice, Desktop, DesktopDevelopment, Web };

class Platform {
public:
    static PlatformKind Current();
    static void Set(PlatformKind kind);
    static bool IsAndroid() { return Current() == PlatformKind::AndroidDevice; }
    static bool IsWeb() { return Current() == PlatformKind::Web; }
    static bool IsDevelopmentEnvironment() { return Current() == PlatformKind::DesktopDevelopment; }
};

}  // namespace eng
