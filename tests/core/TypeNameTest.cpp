#include "core/TypeName.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Probe {
    virtual ~Probe() = default;
};

}  // namespace

namespace outer::inner {
struct Deep {};
}  // namespace outer::inner

struct Plain {};

TEST(TypeName, ReadsPlainClassNamesAsTheSourceSpellsThem) {
    const struct {
        const char* mangled;
        const char* name;
    } cases[] = {
        {"13PanelListener", "PanelListener"},
        {"N4core7SettingE", "core::Setting"},
        {"N12_GLOBAL__N_15ProbeE", "(anonymous namespace)::Probe"},
        {"St9exception", "std::exception"},
        {"NSt3__26vectorE", "std::__2::vector"},
        {"N4coreE", "core"},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassNameOf(c.mangled), c.name) << c.mangled;
}

TEST(TypeName, GivesBackWhatItCannotReadAsItIs) {
    const char* cases[] = {
        "",                       // nothing
        "N",                      // an open nesting, nothing in it
        "N4core",                 // never closed
        "9Short",                 // longer than the text
        "99999999999999999999X",  // a length past any text
        "0X",                     // an empty name
        "N3FooIiEE",              // a template
        "3FooS_",                 // text after the name
        "i",                      // a built-in type
    };
    for (const char* mangled : cases) EXPECT_EQ(ClassNameOf(mangled), mangled) << mangled;
}

// The compiler's own demangler agrees on the game's kinds of classes.
TEST(TypeName, AgreesWithTheCompilersDemangler) {
    for (const std::type_info* type : {&typeid(Probe), &typeid(outer::inner::Deep), &typeid(Plain)}) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type->name(), nullptr, nullptr, &status),
                                                    std::free);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(ClassNameOf(*type), name.get()) << type->name();
    }
}
