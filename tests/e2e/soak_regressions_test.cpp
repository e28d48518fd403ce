// Key scripts the soak once found hanging (shortened by it): each run must read every key
// and end normally.  The watchdog ends a run that stops reading keys with status 4.
#include <gtest/gtest.h>

#include <string>

#include "run_app.h"

namespace korv::e2e {
namespace {

TEST(SoakRegressions, ScriptsThatOnceHungReadEveryKey) {
    const char* const scripts[] = {
        // The second colour's question: 735 rejected, then / cancels it.
        R"("9" Enter B "735" Enter "mjie/j~")",
        R"("0" Enter j CapsLock Space F5 "=h/4uls" W PrintScreen F5 o End Alt-Shift-F5 h
           PrintScreen Esc "`" Shift-Space "-" X KeypadMinus "0" "716" Enter Ins "5" Enter
           Enter "7" b PgDn R KeypadSlash Shift-F7 Ctrl-Shift-Left)",
        R"("~+05e8$" Keypad5 Shift-Enter Ctrl-Shift-F7 b W j "0" Enter c Home Ctrl-Del Ctrl-n
           J G a Alt-m "728" Enter t Alt-Shift-F10 7 KeypadSlash Ctrl-F4 Enter "0" Z Esc
           KeypadStar Right c 1 B M PgDn "7~fz" S Space 6 F10 J B x "10" Enter j
           Alt-Shift-Keypad5)",
        // The issue's own: n b 884 Enter /, and y Enter Esc b Space.
        "n b \"884\" Enter /",
        "y Enter Esc b Space",
        "y \"300\" Enter Esc b Space",
    };
    int n = 0;
    for (const char* script : scripts) {
        fs::path dir = programHome("soak-" + std::to_string(n++));
        AppRun r = runScript(dir, std::string(script) + "\n", "--watchdog 5");
        EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.output;
    }
}

}  // namespace
}  // namespace korv::e2e
