#pragma once

#include <future>

namespace kit {

// Loads the system's font configuration on a thread of its own. Reading it
// (dozens of configuration files and the font caches) is most of the work of
// the first text measurement in a program, and it does not depend on the
// application object: started first thing in main, it is done while the
// application object connects to the display. Qt's font database then finds
// the configuration ready. Destroying it waits for the loading.
class FontConfigurationLoading {
public:
    FontConfigurationLoading();
    ~FontConfigurationLoading();

    FontConfigurationLoading(const FontConfigurationLoading&) = delete;
    FontConfigurationLoading& operator=(const FontConfigurationLoading&) = delete;

    // Waits until the configuration is loaded (or its loading failed: then the
    // font database loads it itself, as without this). Called before the first
    // text is measured, and before the application object goes (its font
    // database releases the configuration): a font database that asks sooner
    // loads it a second time, beside this thread.
    void wait();

private:
    std::future<void> loading_;
};

} // namespace kit
