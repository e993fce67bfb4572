#pragma once

#include <memory>

class QWidget;

namespace components {
class Dialog;
}

// Holds the dialog of one kind that is presented in a window: presenting the
// next one of its kind replaces and ends the one before.
class DialogSlot {
public:
    DialogSlot();
    ~DialogSlot();
    DialogSlot(const DialogSlot&) = delete;
    DialogSlot& operator=(const DialogSlot&) = delete;

    void present(std::unique_ptr<components::Dialog> dialog, QWidget* window);

private:
    std::unique_ptr<components::Dialog> dialog_;
};
