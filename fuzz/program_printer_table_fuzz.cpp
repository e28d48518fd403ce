// The printer table on arbitrary bytes: any record of it loads (a short or garbled table
// gives blank or odd fields, never a crash), and a record's name and pitch strings come
// back the same after it is written and read again.
#include <cstddef>
#include <cstdint>

#include "print/printer_table.h"
#include "program_fixture.h"

namespace {

void roundTrip(std::span<const uint8_t, korv::printerRecordLength> bytes) {
    const korv::PrinterRecord r = korv::parsePrinterRecord(bytes);
    std::array<uint8_t, korv::printerRecordLength> again{};
    korv::formatPrinterRecord(r, again);
    const korv::PrinterRecord back = korv::parsePrinterRecord(again);
    if (r.name.size() != 19 || back.name != r.name) __builtin_trap();
    for (int k = 0; k < 3; ++k)
        if (r.codes[k].size() > 10 || back.codes[k] != r.codes[k]) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (size_t at = 0; at + korv::printerRecordLength <= size; at += korv::printerRecordLength)
        roundTrip(std::span<const uint8_t, korv::printerRecordLength>(data + at,
                                                                      korv::printerRecordLength));
    korv::fuzzing::ProgramWithFile f("VANTORL.PRT", data, size);
    f.p.msg.extraText[1] = "VANTORL";
    f.p.msg.fileExt[15] = "PRT";
    // The record chosen by the first byte: inside the table, just past it, or far beyond.
    f.p.config.printerType = static_cast<korv::Int>(size > 0 ? data[0] % 24 + 1 : 1);
    try {
        korv::readPrinterRecord(f.p);
        if (f.p.print.printerName.size() != 19) __builtin_trap();
    } catch (const korv::RuntimeError&) {
        // an error of the open goes to the error handler
    }
    f.machine.files.closeAll();
    return 0;
}
