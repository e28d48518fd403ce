#pragma once
// The virtual printer's pages as one PDF: a page a sheet, US letter, each dot the head
// struck a filled circle at its place on the paper, so that the printout is sharp at
// any size it is printed or looked at.
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/paper.h"

namespace korv {

// Writes beside the target and renames over it; throws std::runtime_error naming the
// path and the cause.
void writePrinterPdf(const std::string& path, const std::vector<PaperPage>& pages);

}  // namespace korv
