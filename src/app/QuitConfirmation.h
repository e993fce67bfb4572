#pragma once

#include "components/Dialog.h"

#include <functional>
#include <memory>

// The question asked when the user quits while Tavo is being downloaded or
// installed: "Continue Installing" only closes it, "Exit" runs exit.
std::unique_ptr<components::Dialog> makeQuitConfirmation(std::function<void()> exit);
