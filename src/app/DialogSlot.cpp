#include "DialogSlot.h"

#include "components/Dialog.h"
#include "components/ModalPresentation.h"

#include <utility>

DialogSlot::DialogSlot() = default;
DialogSlot::~DialogSlot() = default;

void DialogSlot::present(std::unique_ptr<components::Dialog> dialog, QWidget* window) {
    if (dialog_) {
        // The one before may still be fading out, or be the one whose button
        // runs this very call: it goes once the event loop is back.
        components::ModalPresentation::dismissModalDialog(*dialog_);
        dialog_.release()->deleteLater();
    }
    dialog_ = std::move(dialog);
    components::ModalPresentation::presentAsModalDialogIn(*dialog_, window, true);
}
