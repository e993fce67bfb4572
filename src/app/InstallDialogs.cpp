#include "InstallDialogs.h"

#include "WindowTexts.h"

#include "components/Appearance.h"
#include "components/Button.h"
#include "components/ButtonStyles.h"
#include "components/Dialog.h"
#include "components/Then.h"
#include "kit/ui/View.h"
#include "kit/ui/WidgetLayout.h"
#include "support/Localized.h"
#include "support/Palette.h"

#include <QWidget>
#include <algorithm>
#include <utility>

using components::Button;
using components::colorOf;
using components::Dialog;
using components::systemFont;
using components::then;
using support::localized;

namespace {

// "Click here for additional help." underlined, laid out in a view of its own
// that the dialog places.
QWidget* makeHelpLink(std::function<void()> help) {
    auto* accessory = new QWidget;
    auto* link = then(new Button(localized("Click here for additional help."), accessory),
                      [&help](Button& link) {
                          components::button_styles::helpLink().applyTo(link);
                          link.setReturnClicksWhenFocused(true);
                          QObject::connect(&link, &Button::clicked, std::move(help));
                      });
    auto* underline = then(new kit::View(accessory), [](kit::View& line) {
        line.setBackgroundColor(colorOf(support::themeGray53));
        line.layer().setBackgroundColor(colorOf(support::themeGray53));
    });
    auto* layout = new kit::WidgetLayout(*accessory);
    layout->setParent(accessory);
    kit::LayoutItem& edges = layout->root();
    kit::LayoutItem& linkItem = layout->item(*link);
    (void)layout->setConstraints(*link, {linkItem.top() == edges.top(),
                                         linkItem.centerX() == edges.centerX(),
                                         linkItem.bottom() == edges.bottom()});
    kit::LayoutItem& lineItem = layout->item(*underline);
    components::followPixelRatio(*underline, [layout, underline, &lineItem, &linkItem] {
        (void)layout->setConstraints(*underline,
                                     {lineItem.top() == linkItem.bottom() - 2,
                                      lineItem.left() == linkItem.left() + 4,
                                      lineItem.centerX() == linkItem.centerX(),
                                      lineItem.height() == components::devicePixel(*underline)});
    });
    accessory->resize(link->sizeHint());
    return accessory;
}

void addMessage(Dialog& dialog, const QString& text) {
    dialog.addLabel(text, systemFont(12), colorOf(support::themeGray53),
                    kit::TextAlignment::Center);
}

} // namespace

std::unique_ptr<Dialog> makeInstallErrorDialog(std::optional<std::uint64_t> diskSpaceNeeded,
                                               InstallErrorActions actions) {
    QWidget* link = makeHelpLink(std::move(actions.help));
    // A translation of the link longer than the dialog is wide widens the
    // dialog rather than being cut.
    const double width = std::max(380.0, link->width() + 2 * Dialog::inset);
    auto dialog = std::make_unique<Dialog>(localized("Install Error"), std::nullopt, link, width);
    addMessage(*dialog, window_texts::installError(diskSpaceNeeded));
    dialog->addButton(localized("Retry"), Dialog::ButtonStyle::primary, Dialog::returnKey, true,
                      Dialog::buttonSpacing, std::move(actions.retry));
    dialog->addButton(localized("Exit"), Dialog::ButtonStyle::standard, Dialog::escapeKey, true,
                      Dialog::buttonSpacing, std::move(actions.exit));
    return dialog;
}

std::unique_ptr<Dialog> makePendingWarning(std::function<void()> continueInstalling,
                                           std::function<void()> exit) {
    auto dialog = std::make_unique<Dialog>(localized("Warning"), std::nullopt, nullptr, 320);
    addMessage(*dialog,
               localized("Tavo is currently in progress. Please exit and click \"%@\" to retry.",
                         {localized("Continue")}));
    dialog->addButton(localized("Continue"), Dialog::ButtonStyle::primary, Dialog::returnKey, true,
                      Dialog::buttonSpacing, std::move(continueInstalling));
    dialog->addButton(localized("Exit"), Dialog::ButtonStyle::standard, Dialog::escapeKey, true,
                      Dialog::buttonSpacing, std::move(exit));
    return dialog;
}
