// libFuzzer target for the voyage file reader.
//
// Besides not crashing, hanging or leaking, the reader must keep two promises
// on any input: a refused stream yields no table, and an accepted table is
// written and read back to the very same bytes.

#include "core/voyage/VoyageStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > std::size_t(MaxVoyageFileSize))
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    const VoyageReadResult read = readVoyage(bytes);
    if (!read.ok()) {
        if (read.error().isEmpty()) {
            std::fputs("refused stream without a reason\n", stderr);
            std::abort();
        }
        return 0;
    }
    const QByteArray written = writeVoyage(read.value());
    const VoyageReadResult again = readVoyage(written);
    if (!again.ok()) {
        std::fprintf(stderr, "written table refused: %s\n", qPrintable(again.error()));
        std::abort();
    }
    if (writeVoyage(again.value()) != written) {
        std::fputs("table changed on its way through writing and reading\n", stderr);
        std::abort();
    }
    return 0;
}
