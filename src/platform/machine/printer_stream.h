#pragma once
// The printer as the device stream behind the DOS name "LPT1:", so files opened on it
// print through the same port (and raise the same errors) as the print services.
#include <span>
#include <string_view>

#include "devices/printer.h"
#include "dos/dos.h"

namespace korv {

class PrinterStream : public DeviceStream {
  public:
    explicit PrinterStream(Printer& printer) : printer_(printer) {}
    void write(std::span<const uint8_t> bytes) override {
        printer_.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

  private:
    Printer& printer_;
};

}  // namespace korv
