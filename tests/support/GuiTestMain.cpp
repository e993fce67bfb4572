#include "support/TestFolders.h"

#include <QApplication>
#include <filesystem>
#include <gtest/gtest.h>

// For tests of what is drawn and of widgets: a full application object, with
// fonts, on Qt's offscreen platform so that no display is needed.
int main(int argc, char** argv) {
    // The folders must exist before anything reads HOME or the XDG variables.
    const auto home = testing_support::testHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code error;
    std::filesystem::remove_all(home, error);
    return status;
}
