// libFuzzer target for Particulars.rnd: the bytes as the ship's particulars
// file, read as the program and the ship data check read it.

#include "FuzzSupport.h"
#include "core/shipdata/Cp1252.h"
#include "core/shipdata/Particulars.h"

using shipdata::Particulars;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = fuzzsupport::workFolder() + QStringLiteral("/Particulars.rnd");
    fuzzsupport::writeFile(path, reinterpret_cast<const char*>(data), qsizetype(size));
    const auto read = Particulars::read(path);
    if (!read.ok()) {
        if (size <= std::size_t(Particulars::MaxFileSize))
            fuzzsupport::finding("a file within the size limit refused", read.error());
        return 0;
    }
    const Particulars& p = read.value();
    if (p.unclosedQuoteRecord() >= p.records().size() + 1)
        fuzzsupport::finding("unclosed quote beyond the records");
    (void)p.shipName();
    (void)p.imo();
    for (int field : {int(Particulars::MiscDeduction), int(Particulars::SummerDeadweight),
                      int(Particulars::WinterDeadweight), int(Particulars::Length), -1, 1000}) {
        const auto number = p.number(field);
        if (!number.ok() && number.error().isEmpty())
            fuzzsupport::finding("number refused without a reason");
    }
    (void)shipdata::readImo(path);
    // The decoding keeps every byte: code page 1252 there and back.
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    if (cp1252::encode(cp1252::decode(bytes)) != std::optional<QByteArray>(bytes))
        fuzzsupport::finding("code page 1252 does not round-trip");
    return 0;
}
