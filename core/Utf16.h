#pragma once
// UTF-8 <-> UTF-16 at the edges: files and the UI hold UTF-8, the word filter works on UTF-16
// code units. Broken UTF-8 and lone surrogates come out as U+FFFD; nothing here throws on bad data.
#include <string>
#include <string_view>

// Each ill-formed UTF-8 sequence (its longest valid-looking prefix) becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// A surrogate without its partner becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);
