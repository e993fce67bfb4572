#include "support/TestFolders.h"

#include <QCoreApplication>
#include <filesystem>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The folders must exist before anything reads HOME or the XDG variables.
    const auto home = testing_support::testHome();
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code error;
    std::filesystem::remove_all(home, error);
    return status;
}
