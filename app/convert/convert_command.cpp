/*
 * Parses the arguments of the convert command, then converts the inputs one after another, in
 * either direction. A .png input is fitted to a picture by pictureOfPng and written out as that
 * picture's bytes; any other input passes through videoOfImage and paletteOfPicture to
 * writePicturePng. Bad usage ends the command before an input is read, while a ConvertError costs
 * only the input it arose from: it is reported, the status becomes 1 and the loop goes on.
 */
#include "convert/convert_command.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "convert/picture_png.h"

namespace korv::convert {

const char* const convertUsage =
    "Usage: korvantelix convert IN... -o OUT [--mode 1|2] [--palette N] [--scale N]\n"
    "\n"
    "Converts pictures (memory images of the colour adapter's video memory, such as\n"
    "the program's .PIC files or a BSAVE of segment B800) to paletted PNG, and PNG\n"
    "files back to pictures.  A .png input becomes a .PIC picture; any other input\n"
    "becomes a .png.  With one input OUT is the output file (or a folder to write\n"
    "into); with several it must be a folder.\n"
    "\n"
    "  --mode 1|2     the pictures' screen mode: 1 is 320 x 200 in four colours (the\n"
    "                 default), 2 is 640 x 200 in two colours; for a PNG input, read\n"
    "                 it only as that mode\n"
    "  --palette N    mode 1 palette number instead of the picture's own: 1 cyan,\n"
    "                 magenta, white; 2 green, red, brown; 3 cyan, red, white\n"
    "  --scale N      the 4:3 picture the monitor shows, N times: 320N x 240N pixels\n"
    "                 (mode 2: 640N x 480N), each pixel N times across, each row\n"
    "                 repeated as evenly as that height allows (1 to 16).  Without it\n"
    "                 the PNG has the picture's own pixels, 320 x 200 or 640 x 200,\n"
    "                 with the displayed pixel's shape in its pHYs chunk (mode 1 6:5,\n"
    "                 mode 2 12:5, as high as wide)\n"
    "\n"
    "Any PNG becomes a picture (paletted at any depth, grey, grey and alpha, RGB or\n"
    "RGBA, 8 or 16 bits, interlaced or not) when:\n"
    "  - it is 320 x 200 (mode 1) or 640 x 200 (mode 2), a whole multiple of that\n"
    "    across and down (the same or different factors), or a 4:3 export as above,\n"
    "    and each block of PNG pixels that makes one picture pixel is one colour;\n"
    "  - its colours fit one palette of the mode: each within 40 of the palette's\n"
    "    colour in each of red, green and blue (0 to 255), no two on one colour.\n"
    "Fully transparent pixels are the background colour.  The nearest palette is\n"
    "chosen and named.  A size both modes have (640 x 200, 640 x 400, 640 x 480) is\n"
    "read as mode 2 unless the PNG has 2 bits a pixel or its colours fit only\n"
    "mode 1; --mode decides it.\n"
    "\n"
    "Exit status: 0 all converted, 1 some input could not be, 2 bad usage.\n";

// The help names the tolerance.
static_assert(colourTolerance == 40);

namespace {

namespace fs = std::filesystem;

// Carries a message out of the argument loop, also from number() and the lambda, to the one
// handler that returns 2. It does not derive from std::exception.
struct UsageError {
    std::string message;
};

// std::stoi stops at the first character that does not belong to the number, so `used` must equal
// the whole length: "2x" gives 2 with used 1 and is refused. Text without a number, or one too
// large for int, makes stoi throw and ends in the same message as a value out of range.
int number(const std::string& option, const std::string& text, int low, int high) {
    try {
        size_t used = 0;
        const int n = std::stoi(text, &used);
        if (used == text.size() && n >= low && n <= high) return n;
    } catch (const std::exception&) {
    }
    throw UsageError{option + " takes a number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not '" + text + "'"};
}

// Goes by the extension alone, in any letter case, and not by the content. The cast to unsigned
// char is needed because std::tolower is undefined for negative values other than EOF.
bool isPng(const fs::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png";
}

}  // namespace

int convertCommand(const std::vector<std::string>& args) {
    std::vector<std::string> inputs;
    std::string output;
    int mode = 1, scale = ownPixels;
    // modeGiven stays empty without --mode, which leaves a PNG free to be read as either mode; the
    // default of 1 in `mode` is for pictures only.
    std::optional<int> palette, modeGiven;
    try {
        for (size_t i = 0; i < args.size(); ++i) {
            std::string a = args[i], value;
            const size_t eq = a.find('=');
            // Splits --mode=2 into --mode and 2. Only arguments that begin with two dashes are
            // split, so an input name containing '=' stays whole.
            if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
                value = a.substr(eq + 1);
                a = a.substr(0, eq);
            }
            auto next = [&]() -> std::string {
                if (!value.empty()) return value;
                if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
                return args[++i];
            };
            if (a == "-h" || a == "--help") {
                std::cout << convertUsage;
                return 0;
            } else if (a == "-o" || a == "--output") {
                output = next();
            } else if (a == "--mode") {
                mode = number(a, next(), 1, 2);
                modeGiven = mode;
            } else if (a == "--palette") {
                palette = number(a, next(), 0, 3);
            } else if (a == "--scale") {
                scale = number(a, next(), 1, 16);
            } else if (a.size() > 1 && a[0] == '-') {
                // A lone "-" does not get here: it is one character long and is taken as an input
                // name.
                throw UsageError{"unknown option " + a};
            } else {
                inputs.push_back(a);
            }
        }
        if (inputs.empty()) throw UsageError{"no input files"};
        if (output.empty()) throw UsageError{"no output: give -o OUT"};
        // With a single output file, each input would replace the result of the one before.
        if (inputs.size() > 1 && !fs::is_directory(output))
            throw UsageError{"with several inputs, " + output + " must be an existing folder"};
    } catch (const UsageError& e) {
        std::cerr << "korvantelix convert: " << e.message
                  << "\nTry 'korvantelix convert --help' for more.\n";
        return 2;
    }

    int status = 0;
    for (const std::string& in : inputs) {
        const bool fromPng = isPng(in);
        fs::path out = output;
        // When OUT is an existing folder, PICS/CAT.PIC becomes OUT/CAT.png and cat.png becomes
        // OUT/cat.PIC; otherwise OUT is itself the file name.
        if (fs::is_directory(out))
            out /= fs::path(in).stem().string() + (fromPng ? ".PIC" : ".png");
        try {
            const std::vector<uint8_t> bytes = readWholeFile(in);
            if (fromPng) {
                const PictureFromPng picture = pictureOfPng(bytes, modeGiven);
                writeWholeFile(out.string(), picture.file);
                std::cout << in << " -> " << out.string() << ": " << picture.palette.name() << "\n";
            } else {
                // The video bytes do not say which mode they were drawn in, so the mode has to
                // come from the option.
                const auto video = videoOfImage(bytes);
                writePicturePng(out.string(), video, paletteOfPicture(video, mode, palette), scale);
            }
        } catch (const ConvertError& e) {
            std::cerr << "korvantelix convert: " << in << ": " << e.what() << "\n";
            status = 1;
        }
    }
    return status;
}

}  // namespace korv::convert
