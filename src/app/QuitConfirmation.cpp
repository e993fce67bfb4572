#include "QuitConfirmation.h"

#include "support/Localized.h"
#include "support/Palette.h"

#include <QFont>

std::unique_ptr<components::Dialog> makeQuitConfirmation(std::function<void()> exit) {
    using components::Dialog;
    auto dialog =
        std::make_unique<Dialog>(support::localized("Warning"), std::nullopt, nullptr, 320);
    QFont font;
    font.setPointSizeF(12);
    const auto gray = support::themeGray53;
    dialog
        ->addLabel(support::localized("Tavo is still installing. Are you sure you want to exit?"),
                   font, QColor(gray.red, gray.green, gray.blue), kit::TextAlignment::Center)
        .addButton(support::localized("Continue Installing"), Dialog::ButtonStyle::primary, "\r",
                   true, Dialog::buttonSpacing)
        .addButton(support::localized("Exit"), Dialog::ButtonStyle::standard, "\x1b", true,
                   Dialog::buttonSpacing, std::move(exit));
    return dialog;
}
