#include "engine/InstallErrorMessage.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace engine {

namespace {

// Whether the text at position continues a path component (so "/home/al" is not
// the start of "/home/alice").
bool continuesName(std::string_view text, std::size_t position) {
    return position < text.size() && text[position] != '/' && text[position] != ' ' &&
           text[position] != '\'' && text[position] != '"' && text[position] != ':' &&
           text[position] != '\n' && text[position] != ')';
}

std::string withHomeAsTilde(std::string_view text, const std::filesystem::path& home) {
    std::string folder = home.lexically_normal().string();
    while (folder.size() > 1 && folder.ends_with('/')) {
        folder.pop_back();
    }
    // The root as a home folder would turn every path into "~".
    if (folder.size() <= 1) {
        return std::string(text);
    }
    std::string result;
    std::size_t from = 0;
    for (std::size_t found = text.find(folder); found != std::string_view::npos;
         found = text.find(folder, found + 1)) {
        if (found < from || continuesName(text, found + folder.size())) {
            continue;
        }
        result.append(text.substr(from, found - from));
        result.append("~");
        from = found + folder.size();
    }
    result.append(text.substr(from));
    return result;
}

// Line breaks and other control characters become spaces, runs of them one.
std::string onOneLine(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    bool spaced = false;
    for (const char c : text) {
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
        if (control) {
            if (!spaced && !result.empty()) {
                result.push_back(' ');
            }
            spaced = true;
            continue;
        }
        spaced = false;
        result.push_back(c);
    }
    while (result.ends_with(' ')) {
        result.pop_back();
    }
    return result;
}

// The first length characters, never splitting one (a letter and its accents,
// say) in two.
std::string cutTo(const std::string& text, std::size_t length) {
    const QString string = QString::fromStdString(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    std::size_t count = 0;
    qsizetype end = 0;
    while (count < length) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            return text;
        }
        end = next;
        ++count;
    }
    if (end >= string.size()) {
        return text;
    }
    return string.left(end).toStdString();
}

} // namespace

std::string reportableErrorMessage(std::string_view message, const std::filesystem::path& home) {
    return cutTo(onOneLine(withHomeAsTilde(message, home)), installErrorMessageLength);
}

} // namespace engine
