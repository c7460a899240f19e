// Any text as a pasted save code: refused, or read as progress within the store's ranges whose
// own code reads back to the same progress.
#include <cstdint>
#include <string_view>

#include "game/SaveCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SaveCode::Read read = SaveCode::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!read.progress) return 0;
    if (SaveCode::OutOfRange(*read.progress)) __builtin_trap();
    const SaveCode::Read again = SaveCode::Decode(SaveCode::Encode(*read.progress));
    if (!again.progress || !(*again.progress == *read.progress)) __builtin_trap();
    return 0;
}
