#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

// A class's name as the source spells it ("core::Setting", "(anonymous namespace)::Probe"), read
// from the compiler's mangled form of plain class names. Anything else (templates, abbreviations)
// comes back as the compiler spelled it: the names only go into log lines.
std::string ClassNameOf(std::string_view mangled);
std::string ClassNameOf(const std::type_info& type);
