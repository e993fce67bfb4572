#pragma once

#include <QObject>
#include <QUrl>
#include <vector>

namespace testing_support {

// Takes the links the desktop would open (https and file), in order, for as
// long as it lives: nothing reaches a browser or a file manager.
class OpenedLinks : public QObject {
    Q_OBJECT

public:
    OpenedLinks();
    ~OpenedLinks() override;

    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url);
};

} // namespace testing_support
