# Turns an 8 x 8 PSF console font of the operating system into font_data.cpp.
# Run as: cmake -DPSF_GZ=... -DOUT=... -P font.cmake
execute_process(COMMAND gzip -dc ${PSF_GZ} OUTPUT_FILE ${OUT}.psf RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot read console font ${PSF_GZ}")
endif()
file(READ ${OUT}.psf hex HEX)
string(SUBSTRING "${hex}" 0 4 magic)
if(NOT magic STREQUAL "3604")
  message(FATAL_ERROR "${PSF_GZ} is not a PSF1 font")
endif()
string(SUBSTRING "${hex}" 6 2 charsize)
if(NOT charsize STREQUAL "08")
  message(FATAL_ERROR "${PSF_GZ} is not an 8 x 8 font")
endif()
# 256 glyphs of 8 bytes after the 4-byte header.
string(SUBSTRING "${hex}" 8 4096 glyphs)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${glyphs}")
file(WRITE ${OUT} "// Generated from ${PSF_GZ}; do not edit.\n#include \"video/font.h\"\nnamespace korv {\nnamespace { const uint8_t glyphs[2048] = {${body}}; }\nconst uint8_t* glyph(uint8_t c) { return glyphs + 8 * c; }\n}  // namespace korv\n")
