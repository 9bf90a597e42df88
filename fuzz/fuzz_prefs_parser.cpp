// Any bytes as prefs.ini: parsing never fails, and what is written back reads
// back to the same file.

#include "prefs/prefs_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray once = PrefsFile::parse(input).serialize();
    const QByteArray twice = PrefsFile::parse(once).serialize();
    if (once != twice)
        std::abort();
    return 0;
}
