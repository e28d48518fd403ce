#pragma once
// The operations the error handler tells apart.  An operation sets its location in
// p.machine.errors.location before it runs (and puts back `none` after), so a failing
// service stamps it into the RuntimeError; the error screen shows the number after " at".
namespace korv {

enum class Location : int {
    none = 0,
    configurationRead = 1,  // reading the configuration file at start-up
    fontCharacter = 2,      // placing one character of a font text
    fileNameListing = 3,    // the directory listing of the file-name prompt
    blockFileOpen = 4,      // opening a block file as a list of integers
    revolveCopy = 6,        // the revolve transform putting the copies of a column or row
    mirrorTransform = 7,    // the mirror transform
    zoomCopy = 8,           // the zoom of the drawing area putting one copy
    blockPreview = 9,       // drawing the block preview at the target point
    blockPlacing = 10,      // placing the moving block
    macroStart = 18,        // starting a macro playback
    messageFile = 30,       // reading the message file at start-up
    pictureLoad = 31,
    pictureSave = 32,
    printing = 33,
};

// Sets a location for the lifetime of a scope.
template <class Errors>
class AtLocation {
  public:
    AtLocation(Errors& e, Location l) : errors_(e), saved_(e.location) {
        e.location = static_cast<int>(l);
    }
    ~AtLocation() { errors_.location = saved_; }
    AtLocation(const AtLocation&) = delete;
    AtLocation& operator=(const AtLocation&) = delete;

  private:
    Errors& errors_;
    int saved_;
};

}  // namespace korv
