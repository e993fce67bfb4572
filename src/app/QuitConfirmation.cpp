/*
 * Builds the 320-wide quit warning: a centred gray question and two buttons. "Continue Installing"
 * is primary, on Return, and has no action, so it only dismisses the dialog. "Exit", on Escape,
 * runs the given exit callback. The caller owns the returned dialog.
 */
#include "QuitConfirmation.h"

#include "components/Appearance.h"
#include "support/Localized.h"
#include "support/Palette.h"

std::unique_ptr<components::Dialog> makeQuitConfirmation(std::function<void()> exit) {
    using components::Dialog;
    auto dialog =
        std::make_unique<Dialog>(support::localized("Warning"), std::nullopt, nullptr, 320);
    dialog
        ->addLabel(support::localized("Tavo is still installing. Are you sure you want to exit?"),
                   components::systemFont(12), components::colorOf(support::themeGray53),
                   kit::TextAlignment::Center)
        .addButton(support::localized("Continue Installing"), Dialog::ButtonStyle::primary,
                   Dialog::returnKey, true, Dialog::buttonSpacing)
        .addButton(support::localized("Exit"), Dialog::ButtonStyle::standard, Dialog::escapeKey,
                   true, Dialog::buttonSpacing, std::move(exit));
    return dialog;
}
