#pragma once

#include <functional>

namespace kit {
class View;
}

namespace components {

// Shows and hides views by fading their alpha, at an ease-in-ease-out pace.
class Fade {
public:
    // A hidden view is shown at alpha 0 and fades to 1; the completion runs
    // when the fade ends. A view already shown only becomes opaque, and the
    // completion runs at once.
    static void fadeIn(kit::View& view, double duration, std::function<void()> completion = {});
    // A shown view fades to 0 and is then hidden (unless it is gone by then)
    // before the completion runs. A hidden view only gets alpha 0, and the
    // completion runs at once.
    static void fadeOut(kit::View& view, double duration, std::function<void()> completion = {});
};

} // namespace components
