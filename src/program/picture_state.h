#pragma once
// What a picture carries besides its pixels (its settings stored in the undisplayed bytes
// of video memory) and the state of the file menu and the backups.
#include <cstdint>
#include <string>

#include "program/program_state.h"

namespace korv {

struct PictureState {
    // The picture's link table (324 characters) and whether it changed since it was saved.
    std::string linkTable = std::string(324, ' ');
    Int linkChanged = 0;
    // Text positions of the time and date shown on the picture (0: not shown).
    Int timePos = 0, datePos = 0;
    // Big picture: 1 once the view's tiles have been loaded; the used area; the layers.
    Int bigPictureOn = 0;
    Int extentRow = 0, extentColumn = 0;
    // The overlay letter, then the state of layers 1..64.
    std::string layerStates = "VA" + std::string(63, 'H');
    // The backup interval kept while Ctrl-O has switched the automatic backups off; -1
    // when they are not switched off, so w and W leave the interval as it is.
    Int savedBackupInterval = -1;
    // The file menu: the reveal style of Alt-O / Alt-F, the browser's list of
    // 12-character entries, its current position and whether the name is shown.
    Int revealStyle = 1;
    std::string fileList;
    Int listPos = 1;
    Int showNames = 0;
    // Changes that no save holds: a kept result, an opened picture's change, a layer
    // change or a step through the undo history since the last save or open
    // (store/unsaved.h sets and clears it).  Then the
    // drawing area's fingerprint at that save or open (0: none), the picture's full DOS
    // name ("" until it has one) and how many saves of it there have been.
    bool unsavedChanges = false;
    uint64_t savedFingerprint = 0;
    std::string pictureFile;
    Int pictureSaves = 0;
};

}  // namespace korv
