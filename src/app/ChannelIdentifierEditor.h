#pragma once

#include "ClickSeries.h"
#include "DialogSlot.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

class QMouseEvent;
class QWidget;

// The hidden support dialog that shows and changes the channel identifier the
// installer's bundle carries. A triple click on the target view (the slogan)
// with Control, Alt and Meta held opens it; it then stays closed to the
// gesture for two seconds. The identifier is ten ASCII digits; anything else
// is refused with a notice that leads back to the dialog. "Log" opens the log
// file.
class ChannelIdentifierEditor : public QObject {
    Q_OBJECT

public:
    // The dialogs are presented in the host's window; the editor is to be
    // ended before the host.
    ChannelIdentifierEditor(std::filesystem::path bundle, std::chrono::milliseconds second,
                            QWidget& host);

    std::string identifier() const;

    // A press (or double click) anywhere in the host, in its coordinates.
    void recogniseGesture(QMouseEvent& event, const QWidget& target);
    bool canOpen() const { return canOpen_; }
    // Shows the dialog with the identifier the bundle carries now.
    void open();

signals:
    void identifierChanged();

private:
    void apply(const QString& text);
    void showNotice(const QString& title, std::function<void()> handler);

    std::filesystem::path bundle_;
    std::chrono::milliseconds second_;
    QWidget& host_;
    ClickSeries clicks_;
    bool canOpen_ = true;
    DialogSlot identifierDialog_;
    DialogSlot noticeDialog_;
};
