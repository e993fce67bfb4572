/*
 * Builds the window's translated strings: each function looks up an English key through localized
 * or localizedPlural and fills in percentages, sizes and proxy names. Numbers and sizes are
 * written by the interface language's locale, and pieces that read left to right are wrapped in
 * isolate marks. The functions keep no state, so they can be called in any order. consent is the
 * one that returns rich text: it turns the consent sentence into escaped HTML, with links placed
 * where the translated names occur in it.
 */
#include "WindowTexts.h"

#include "components/Appearance.h"
#include "kit/ui/TextBounds.h"
#include "support/Localized.h"
#include "support/NumberFormat.h"
#include "support/Palette.h"
#include "support/StringTables.h"

#include <QApplication>
#include <QChar>
#include <QLocale>
#include <QPalette>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using support::localized;

namespace window_texts {

namespace {

// The keys of the texts: the English texts themselves.
const char* const downloadingKey = "Downloading…";
const char* const countdownKey =
    "Tavo is installed successfully and the Tavo installer will exit automatically after %n "
    "seconds.";

// Numbers are written as the interface language writes them.
QLocale interfaceLocale() {
    // Taken from the main string table rather than from the system, so digits and separators match
    // the language the texts are shown in.
    return support::StringTables::main().locale();
}

// A piece that reads left to right (a size, an address) keeps its order also
// within a right-to-left sentence: a left-to-right isolate.
QString leftToRight(const QString& piece) {
    return QChar(0x2066) + piece + QChar(0x2069);
}

} // namespace

QString downloading(std::optional<long long> percent) {
    // Without a percentage the bare key is returned, with no trailing space.
    if (!percent) {
        return localized(downloadingKey);
    }
    return localized(downloadingKey) + QStringLiteral(" ") +
           support::percentText(*percent, interfaceLocale());
}

QString networkWait(engine::NetworkWait wait) {
    switch (wait) {
    case engine::NetworkWait::none:
        return {};
    case engine::NetworkWait::offline:
        return localized("Waiting for the network…");
    case engine::NetworkWait::portal:
        return localized("Sign in to the network in your web browser to continue");
    }
    return {};
}

// Measures the line for 999 percent, the three-digit case, so the status line can be given a width
// before any progress arrives.
double widestDownloadingWidth(const QFont& font) {
    return kit::boundingRect(downloading(999), font).width();
}

QString countdown(int seconds) {
    return support::localizedPlural(countdownKey, seconds);
}

QString installError(std::optional<std::uint64_t> diskSpaceNeeded) {
    if (!diskSpaceNeeded) {
        return localized(
            "An error occurred during installation. Please try reinstalling to fix this problem.");
    }
    // Zero is read as a full disk whose shortfall is unknown, and the message names no amount.
    if (*diskSpaceNeeded == 0) {
        return localized("There is not enough disk space to install Tavo. Free up some space "
                         "and try again.");
    }
    // The number and its unit stay on one line, in their own order.
    const QString size = leftToRight(
        interfaceLocale()
            .formattedDataSize(static_cast<qint64>(*diskSpaceNeeded), 1, QLocale::DataSizeSIFormat)
            .replace(u' ', QChar::Nbsp));
    // With one decimal and SI units, 1234567890 bytes becomes "1.2 GB" in English. Its space turns
    // into a no-break space, and the piece is isolated before it replaces %@.
    return localized("There is not enough disk space to install Tavo. Free up %@ and try again.",
                     {size});
}

QString proxyName(const kit::ProxyFailure& failure) {
    return leftToRight(QString::fromStdString(failure.endpoint));
}

QString proxyError(const kit::ProxyFailure& failure) {
    switch (failure.kind) {
    case kit::ProxyFailure::Kind::unreachable:
        return localized("The proxy %@ cannot be reached. Check the proxy settings and try again.",
                         {proxyName(failure)});
    case kit::ProxyFailure::Kind::signInRequired:
        return localized("The proxy %@ asks for a user name and password.", {proxyName(failure)});
    case kit::ProxyFailure::Kind::signInRefused:
        return localized("The proxy %@ did not accept the user name and password.",
                         {proxyName(failure)});
    case kit::ProxyFailure::Kind::connectionRefused:
        return localized("The proxy %@ refused the connection to the download server.",
                         {proxyName(failure)});
    // This case names the configuration file from failure.proxy, not the endpoint that proxyName
    // shows.
    case kit::ProxyFailure::Kind::pacUnreadable:
        return localized(
            "The proxy configuration file %@ could not be read. Check the proxy settings and try "
            "again.",
            {leftToRight(QString::fromStdString(failure.proxy))});
    }
    // Reached only by a kind the switch does not name; the general installation message is shown
    // then.
    return installError(std::nullopt);
}

QString consent(const std::function<std::string(const std::string&)>& helpURL) {
    const QString licence = localized("License Agreement");
    const QString privacy = localized("Privacy Policy");
    const QString text =
        localized("By clicking install, you accept our %@ and %@.", {licence, privacy});
    struct Link {
        qsizetype start;
        qsizetype length;
        QUrl url;
    };
    std::vector<Link> links;
    for (const auto& [name, lp] : {std::pair{licence, "tc"}, std::pair{privacy, "pp"}}) {
        const QUrl url(QString::fromStdString(helpURL(lp)), QUrl::StrictMode);
        // An empty translated name is skipped, since indexOf would find it at 0. A name missing
        // from the sentence, or a page address that StrictMode parsing finds invalid, leaves that
        // name as plain text.
        const qsizetype at = name.isEmpty() ? -1 : text.indexOf(name);
        if (!url.isValid() || at < 0) {
            continue;
        }
        // A translation may make one name part of the other: the first one
        // found keeps its link.
        const bool overlaps = std::ranges::any_of(links, [&](const Link& link) {
            // Half-open ranges intersect. For example, a licence name found at 36 with length 13
            // and a privacy name found at 36 with length 7 give 36 < 49 and 36 < 43, so the
            // privacy name gets no link.
            return at < link.start + link.length && link.start < at + name.size();
        });
        if (!overlaps) {
            links.push_back({at, name.size(), url});
        }
    }
    // Sorted by start so the walk below copies the sentence once, left to right; a translation may
    // put the privacy name first.
    std::ranges::sort(links, {}, &Link::start);

    const QColor gray = components::colorOf(support::themeGray136);
    const QColor linkColor = QApplication::palette().color(QPalette::Link);
    // The whole sentence takes the theme's gray, and each link overrides it with the palette's
    // link color.
    QString html = QStringLiteral("<div style=\"color:%1;\">").arg(gray.name());
    // at marks how much of the sentence has been written. The text before each link, and the rest
    // after the last one, is passed through toHtmlEscaped.
    qsizetype at = 0;
    for (const Link& link : links) {
        html += text.mid(at, link.start - at).toHtmlEscaped();
        // A name stays whole on one line when the sentence wraps.
        html += QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration:underline; "
                               "white-space:nowrap;\">%3</a>")
                    .arg(QString::fromUtf8(link.url.toEncoded()).toHtmlEscaped(), linkColor.name(),
                         text.mid(link.start, link.length).toHtmlEscaped());
        at = link.start + link.length;
    }
    html += text.mid(at).toHtmlEscaped();
    html += QStringLiteral("</div>");
    return html;
}

} // namespace window_texts
