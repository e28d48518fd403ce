#pragma once
// A Dos with drive C: on a scratch folder and the file services over it.
#include <gtest/gtest.h>

#include <functional>

#include "dos/dos.h"
#include "files/files.h"
#include "platform/dos/temp_tree.h"

namespace korv::testing {

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dos.mapDrive('C', tree.root()));
        dos.selectDrive('C');
    }
    // The error number `f` raises, 0 when it raises none.
    static int errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const RuntimeError& e) {
            return e.code;
        }
        return 0;
    }
    static std::string text(std::span<const uint8_t> b) { return std::string(b.begin(), b.end()); }

    TempTree tree;
    ErrorContext errors;
    Dos dos{errors};
    Files files{dos, errors};
};

}  // namespace korv::testing
