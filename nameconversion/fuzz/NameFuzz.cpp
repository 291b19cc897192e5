// Any bytes as a name read from a folder (a medium written by another system is hostile input):
// the strict UTF-8 check, the CP932 reading and the escaped display keep their promises whatever
// the bytes, and abort() tells the fuzzer when one does not.

#include "nameconversion/Conversion.h"
#include "nameconversion/Cp932.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool utf8 = nameconv::isUtf8(bytes);
    // A reading is a name the file system takes: UTF-8, without a separator or a zero byte.
    if (const std::optional<std::string> reading = nameconv::cp932ToUtf8(bytes)) {
        if (!nameconv::isUtf8(*reading) || reading->empty() || reading->find('/') != std::string::npos
            || reading->find('\0') != std::string::npos)
            std::abort();
    }
    // What the question shows is UTF-8, and a UTF-8 name shows as it is.
    const std::string shown = nameconv::escapedName(bytes);
    if (!nameconv::isUtf8(shown) || (utf8 && shown != bytes))
        std::abort();
    return 0;
}
