// The title's words: the picture's name and its unsaved mark, and where a save went.
#include "common/window_title.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

TEST(WindowTitle, NameAndMark) {
    EXPECT_EQ(pictureTitleText({"B:\\FIRST.PIC", false}), "FIRST.PIC \u2014 KORVANTELIX");
    EXPECT_EQ(pictureTitleText({"B:\\PICS\\FIRST.PIC", true}), "*FIRST.PIC \u2014 KORVANTELIX");
    EXPECT_EQ(pictureTitleText({"", true}), "*(no name) \u2014 KORVANTELIX");
    EXPECT_EQ(pictureTitleText({"", false}), "KORVANTELIX");
    EXPECT_EQ(messageTitleText("monitor: green"), "monitor: green \u2014 KORVANTELIX");
}

TEST(WindowTitle, WhereASaveWent) {
    EXPECT_EQ(savedMessage("B:\\FIRST.PIC", "/home/ann/Pictures/B/FIRST.PIC", "/home/ann"),
              "saved B:FIRST.PIC (~/Pictures/B/FIRST.PIC)");
    EXPECT_EQ(savedMessage("B:\\SUB\\FIRST.PIC", "/srv/p/FIRST.PIC", "/home/ann/"),
              "saved B:FIRST.PIC (/srv/p/FIRST.PIC)");
    // A long path keeps its first part, the drive folder and the name.
    EXPECT_EQ(
        shownPath("/home/ann/.local/share/korvantelix/drives/of/the/B/FIRST.PIC", "/home/ann"),
        "~/\u2026/B/FIRST.PIC");
    // A home that is only a prefix of another folder's name is not that folder.
    EXPECT_EQ(shownPath("/home/anna/FIRST.PIC", "/home/ann"), "/home/anna/FIRST.PIC");
}

}  // namespace
}  // namespace korv
