#pragma once

#include <functional>

namespace kit {

// How code below the application layer asks the application to end. The
// application installs its own handler (which may ask the user first); without
// one the main event loop is simply left.
void setTerminationHandler(std::function<void()> handler);
void requestTermination();

} // namespace kit
