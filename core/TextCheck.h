#pragma once
// Whether bytes read from a file can be shown as text: well-formed UTF-8 without control
// characters other than tab, CR and LF. Names and publisher texts end up on labels; a file that
// is binary or in another encoding is refused with the reason rather than shown garbled.
#include <string>
#include <string_view>

// "" for text; else why not, with the byte offset: "not UTF-8 at byte 17",
// "control character 0x00 at byte 3".
std::string WhyNotText(std::string_view bytes);
