#include "files/work_drive.h"

#include "program/file_names.h"

namespace korv {

char layerCharacter(int n) {
    // Layers 38 and 41 would take "|" and code 127, which no DOS name may hold: they take
    // "!" and "#" instead, characters no other layer uses (the drive upper-cases letters,
    // so "A".."Z" are taken by layers 11..36).  Every other layer keeps its character, so
    // the tiles stored under them still belong to the same layers.
    if (n == 38) return '!';
    if (n == 41) return '#';
    return static_cast<char>(n <= 10 ? '0' + n - 1 : n + 86);
}

char hexDigit(int v) {
    return "0123456789ABCDEF"[v & 15];
}

bool onWorkDrive(Program& p, const std::string& name) {
    const std::string kept = p.start.fileName;
    // resolveName has no name argument, so the shared name is borrowed and put back; searchResult
    // keeps the new outcome.
    p.start.fileName = p.start.dataPath + name;
    resolveName(p);
    p.start.fileName = kept;
    return p.names.searchResult == 0;
}

std::string layerPattern(const Program& p, int layer) {
    return p.msg.extraText[2] + "." + layerCharacter(layer) + "??";
}

void markLayersOnWorkDrive(Program& p, char letter) {
    std::string& states = p.picture.layerStates;
    states.resize(65, 'H');
    for (int n = 1; n <= 64; ++n)
        states[static_cast<size_t>(n)] = onWorkDrive(p, layerPattern(p, n)) ? letter : 'H';
    // The active layer is the one drawn on, never part of the overlay.
    const Int active = p.screen.activeLayer;
    // Set after the search, so the active layer is "A" even without a tile file.
    if (active >= 1 && active <= 64) states[static_cast<size_t>(active)] = 'A';
}

void freshLayerStates(Program& p) {
    p.picture.layerStates = p.start.layerFirstLetter.substr(0, 1) + "A" + std::string(63, 'H');
}

void resetWorkDrive(Program& p) {
    PictureState& pic = p.picture;
    // A reference: resolveName changes the very name that kill then gets.
    std::string& name = p.start.fileName;
    name = p.start.dataPath + p.msg.extraText[2];
    if (p.screen.layersOn == 1) {
        name += std::string(".") + layerCharacter(p.screen.activeLayer) + "??";
        const int at = p.screen.activeLayer;  // position 0 is the overlay letter
        if (at >= 1 && at < static_cast<int>(pic.layerStates.size())) pic.layerStates[at] = 'H';
    } else {
        name += ".???";
        freshLayerStates(p);
        p.screen.activeLayer = 1;
        pic.bigPictureOn = 0;
    }
    resolveName(p);
    if (p.names.searchResult == 0) p.machine.files.kill(name);
}

void clearPictureState(Program& p) {
    // 18 records of 18 characters; a blank type word reads as 8224, outside 0..3, and so is no
    // link.
    p.picture.linkTable = std::string(324, ' ');
    if (p.status.stripSaved) p.loop.pinnedText.clear();
    p.picture.timePos = 0;
    p.picture.datePos = 0;
}

}  // namespace korv
