/*
 * Draws each printed page as filled circles on a cairo PDF surface. Dot positions and radii come
 * in inches and are scaled to points as the arcs are built; the dots of a page gather in one path,
 * which a single fill inks. The document grows in a .tmp file beside the target, which takes the
 * real name only when the surface reports no error.
 */
#include "printer_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>

namespace korv {

namespace {

// PDF user space counts in points: a dot at x = 1.5 inches lands at 108.
constexpr double pointsPerInch = 72;

}  // namespace

void writePrinterPdf(const std::string& path, const std::vector<PaperPage>& pages) {
    const std::string temporary = path + ".tmp";
    cairo_surface_t* surface =
        cairo_pdf_surface_create(temporary.c_str(), Paper::pageWidthInches * pointsPerInch,
                                 Paper::pageHeightInches * pointsPerInch);
    cairo_t* cr = cairo_create(surface);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Printer pages");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "korvantelix");
    for (const PaperPage& page : pages) {
        // White paper, the same dark ink as the PNG pages.
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0x20 / 255.0, 0x20 / 255.0, 0x30 / 255.0);
        for (const PaperDot& d : page.dots) {
            // Without a new sub-path cairo would join the end of one circle to the start of the
            // next with a straight line.
            cairo_new_sub_path(cr);
            cairo_arc(cr, d.x * pointsPerInch, d.y * pointsPerInch, d.radius * pointsPerInch, 0,
                      2 * M_PI);
        }
        // Overlapping dots are one patch of ink, not a hole where they cross.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        cairo_show_page(cr);
    }
    cairo_destroy(cr);
    // Finishing writes out the rest of the file, so the status is read after it, to catch late
    // write errors, and before the destroy gives the surface up.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace korv
