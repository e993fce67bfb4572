#pragma once

#include <QProcess>
#include <filesystem>
#include <string>

namespace e2e {

// A virtual X display of its own (Xvfb, 1280 × 800 in 24-bit colour) for
// programs that open windows. Xvfb picks a free display number itself; it takes
// local connections only and dies with the process that started it.
class VirtualDisplay {
public:
    // The display accepts clients once the constructor returns. Throws when Xvfb
    // cannot start.
    VirtualDisplay();
    ~VirtualDisplay();

    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N", the value of DISPLAY for its clients.
    const std::string& name() const { return name_; }

    // Saves the whole screen as a PNG file, taken with ImageMagick's import as
    // a person would; false when import fails.
    bool screenshot(const std::filesystem::path& file) const;

private:
    QProcess process_;
    std::string name_;
};

} // namespace e2e
