#pragma once

#include <QString>

namespace kit {

// The desktop's file manager.
class FileManager {
public:
    // Shows the file selected in a file manager window: through the
    // freedesktop FileManager1 service on the session bus, or, where no file
    // manager offers it, by opening the folder that holds the file. Whether
    // either was accepted; nothing is checked about the file itself.
    static bool reveal(const QString& path);
};

} // namespace kit
