#pragma once
// Block files: a block written in one of four formats chosen by the name's extension
// (memory image, font glyph, program text, integer list) and read back as a memory image
// or an integer list.
#include <string>
#include <vector>

#include "program/program.h"

namespace korv {

// C, and the save of work mode 3: asks the name (file kind 3) and writes the current
// block in the format its last three characters select.
void writeBlockFile(Program& p);
// The same for the name already in p.start.fileName (completed and resolved).
void writeBlockFileNamed(Program& p);

// o, O, and the open of work mode 3: asks the name (file kind 3) and reads it into the
// current block.  False when nothing was read (a picture opened instead, or a memory
// image whose first byte is not 0xFD).
bool readBlockFile(Program& p);
bool readBlockFileNamed(Program& p);

// The name's last three characters equal fileExt(kind).
bool hasExtension(const Program& p, const std::string& name, int kind);

// The texts the writers put into the file for the words of a block (line ends CR LF).
std::string integerListText(const std::vector<int16_t>& words);
std::string programText(const Program& p, const std::vector<int16_t>& words);

// The first imageWords() words of the current block, its header set from blockWidth and
// blockHeight (never more than the block array holds).
std::vector<int16_t> blockWords(Program& p);

}  // namespace korv
