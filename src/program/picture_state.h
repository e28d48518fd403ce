#pragma once
// What a picture carries besides its pixels (its settings stored in the undisplayed bytes
// of video memory) and the state of the file menu and the backups.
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
    // What a host reads to name the picture and to ask before closing.  Changes that no
    // save holds: a kept result, an opened picture, a layer change or a step through the
    // undo history since the last save or open (store/undo_history.h keeps it).  Then
    // the name the picture was last saved or opened under, as the user reads it
    // (B:FIRST.PIC; "" for a new picture).
    bool unsavedChanges = false;
    std::string pictureFile;
};

}  // namespace korv
