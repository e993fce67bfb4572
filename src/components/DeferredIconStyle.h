#pragma once

#include <QProxyStyle>

namespace components {

// The application's usual style, except that the menu bar's overflow button
// gets its icon from the style only when the icon is first drawn or measured.
// Every menu bar makes that button at once, and looking the icon up reads the
// icon theme and loads the image format plug-ins; the button shows only when
// the menus do not fit, which in the installer's window they always do.
class DeferredIconStyle : public QProxyStyle {
public:
    // Over the given style (which it then owns), else the platform's own.
    explicit DeferredIconStyle(QStyle* base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace components
