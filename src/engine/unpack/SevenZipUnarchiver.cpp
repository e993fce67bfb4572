#include "engine/unpack/SevenZipUnarchiver.h"

#include "engine/FileItems.h"
#include "engine/InstallerState.h"
#include "kit/Bundle.h"
#include "kit/platform/ChildProcess.h"
#include "support/Log.h"

#include <QString>
#include <cerrno>
#include <expected>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

const char* const unarchiveFailed = "Failed to unarchive";

bool isRealFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

std::expected<void, FileError> makePrivateFolder(const std::filesystem::path& path) {
    if (mkdir(path.c_str(), 0700) != 0) {
        return std::unexpected(
            fileError("Could not create", path, std::error_code(errno, std::generic_category())));
    }
    return {};
}

// The extractor's output as text, when it is valid UTF-8: a round trip through
// UTF-16 changes every byte sequence that is not.
bool isUtf8(const std::string& bytes) {
    const QByteArray original = QByteArray::fromStdString(bytes);
    return QString::fromUtf8(original).toUtf8() == original;
}

bool liesWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

struct Inspection {
    enum class Kind { absent, unsafe, sound };
    Kind kind;
    std::string reason; // when unsafe
};

Inspection unsafe(std::string reason) {
    return Inspection{Inspection::Kind::unsafe, std::move(reason)};
}

// Whether the unpacked tree may be used. The staging folder may hold only the
// folders of the application's path, each holding only the next one; inside the
// application every symbolic link has to be relative and end inside it once every
// link along the way is followed, because whatever later opens the application
// follows them.
Inspection inspect(const std::filesystem::path& staging, const std::filesystem::path& appPath) {
    std::filesystem::path folder = staging;
    std::filesystem::path shown;
    for (const auto& component : appPath) {
        std::error_code error;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            if (entry->path().filename() != component) {
                return unsafe((shown / entry->path().filename()).string() + " lies outside " +
                              appPath.filename().string());
            }
        }
        if (error) {
            return unsafe(fileError("Could not read", folder, error).message);
        }
        folder /= component;
        shown /= component;
        if (!itemExists(folder)) {
            return Inspection{Inspection::Kind::absent, {}};
        }
        if (!isRealFolder(folder)) {
            return unsafe(shown.string() + " is not a folder");
        }
    }

    std::error_code error;
    const auto root = std::filesystem::canonical(folder, error);
    if (error) {
        return unsafe(fileError("Could not resolve", shown, error).message);
    }
    for (std::filesystem::recursive_directory_iterator entry(root, error), end;
         !error && entry != end; entry.increment(error)) {
        if (!entry->is_symlink(error)) {
            if (error) {
                break;
            }
            continue;
        }
        const auto name = (shown / entry->path().lexically_relative(root)).string();
        const auto target = std::filesystem::read_symlink(entry->path(), error);
        if (error) {
            return unsafe(fileError("Could not read the link", name, error).message);
        }
        if (target.is_absolute()) {
            return unsafe(name + " is an absolute symbolic link to " + target.string());
        }
        const auto resolved =
            std::filesystem::weakly_canonical(entry->path().parent_path() / target, error);
        if (error) {
            return unsafe(fileError("Could not resolve the link", name, error).message);
        }
        if (!liesWithin(resolved, root)) {
            return unsafe(name + " is a symbolic link out of " + appPath.filename().string() +
                          " to " + target.string());
        }
    }
    if (error) {
        return unsafe(fileError("Could not read", shown, error).message);
    }
    return Inspection{Inspection::Kind::sound, {}};
}

// Makes the folders (relative paths, each after the folder that holds it) inside
// the fresh staging folder. One that cannot be made is left to the extractor.
void makeFolders(const std::filesystem::path& staging, const std::vector<std::string>& folders) {
    for (const auto& folder : folders) {
        if (mkdir((staging / folder).c_str(), 0755) != 0 && errno != EEXIST) {
            return;
        }
    }
}

// Moves the checked application to its place in the working directory.
std::expected<void, FileError> place(const std::filesystem::path& staged,
                                     const std::filesystem::path& destination) {
    const auto parent = destination.parent_path();
    if (itemExists(parent) && !isRealFolder(parent)) {
        if (auto removed = removeItem(parent); !removed) {
            return removed;
        }
    }
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
        return std::unexpected(fileError("Could not create", parent, error));
    }
    std::filesystem::rename(staged, destination, error);
    if (error) {
        return std::unexpected(FileError{"Could not move " + staged.string() + " to " +
                                         destination.string() + ": " + error.message()});
    }
    return {};
}

std::string endingReason(const kit::ChildProcessResult& result, std::chrono::milliseconds limit) {
    if (result.timedOut) {
        return "7zz did not finish within " +
               std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
               " seconds and was stopped";
    }
    if (result.signal) {
        return "7zz was ended by signal " + std::to_string(*result.signal);
    }
    if (!result.exitStatus) {
        return "7zz ended in an unknown way";
    }
    return {};
}

// The digests of the files inside the application, by path relative to it.
KnownDigests withinApp(KnownDigests written, const std::filesystem::path& appPath) {
    const std::string prefix = appPath.generic_string() + "/";
    KnownDigests digests;
    for (auto& [path, digest] : written) {
        if (path.starts_with(prefix)) {
            digests.emplace(path.substr(prefix.size()), std::move(digest));
        }
    }
    return digests;
}

// The extractor's error stream as one line of its error lines: the archive's
// path written as its name, blank lines left out, a heading ("ERRORS:") joined
// to the line after it.
std::string errorLines(const std::string& errors, const std::filesystem::path& archive) {
    const std::string archivePath = archive.string();
    const std::string archiveName = archive.filename().string();
    std::string joined;
    bool afterHeading = false;
    std::size_t start = 0;
    while (start < errors.size()) {
        auto end = errors.find('\n', start);
        if (end == std::string::npos) {
            end = errors.size();
        }
        std::string line = errors.substr(start, end - start);
        start = end + 1;
        for (auto found = line.find(archivePath);
             !archivePath.empty() && found != std::string::npos;
             found = line.find(archivePath, found + archiveName.size())) {
            line.replace(found, archivePath.size(), archiveName);
        }
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) {
            continue;
        }
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (line == archiveName) {
            continue;
        }
        if (!joined.empty()) {
            joined += afterHeading ? " " : "; ";
        }
        joined += line;
        afterHeading = line.ends_with(':');
    }
    return joined;
}

bool ranOutOfSpace(const kit::ChildProcessResult& result) {
    for (const auto* text : {&result.errors, &result.output}) {
        if (text->find("No space left on device") != std::string::npos ||
            text->find("errno=28 ") != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::uint64_t roomFor(const UnpackedSize& size) {
    return size.bytes + size.entries * SevenZipUnarchiver::roomPerEntry;
}

StepFailure diskFullFailure(std::uint64_t bytesNeeded) {
    return StepFailure{"unarchive",
                       std::string(InstallerState::diskFullMessage) +
                           " to unarchive: " + std::to_string(bytesNeeded) + " bytes more needed",
                       bytesNeeded};
}

} // namespace

SevenZipUnarchiver::SevenZipUnarchiver(std::optional<std::filesystem::path> extractor,
                                       std::chrono::milliseconds timeLimit,
                                       DiskSpaceProbe freeSpace)
    : extractor_(std::move(extractor)), timeLimit_(timeLimit), freeSpace_(std::move(freeSpace)) {}

ListedItem SevenZipUnarchiver::list(const std::filesystem::path& extractor,
                                    const std::filesystem::path& archive) const {
    const auto listed = kit::ChildProcess::run(kit::ChildProcess::Options{
        extractor, {"l", "-slt", archive.string()}, {}, timeLimit_, true});
    if (!listed || !listed->succeeded()) {
        Log::info("Could not list the archive; unpacking without knowing its size");
        return {};
    }
    auto listing = listedItem(listed->output, InstallerLocations::appPath);
    if (!listing.size) {
        Log::info("The archive's listing could not be read; unpacking without knowing its size");
    }
    return listing;
}

StepResult<> SevenZipUnarchiver::unarchive(const InstallerLocations& locations) {
    std::optional<std::filesystem::path> extractor = extractor_;
    if (!extractor) {
        extractor = kit::Bundle::main().resource("7zz");
    } else if (!itemExists(*extractor)) {
        extractor.reset();
    }
    if (!extractor) {
        Log::error("7zz is not found");
        return std::unexpected(StepFailure{"unarchive", "7zz is not found", std::nullopt});
    }
    if (access(extractor->c_str(), R_OK) != 0) {
        Log::error("7zz is inaccessible");
        return std::unexpected(StepFailure{"unarchive", "7zz is inaccessible", std::nullopt});
    }

    const auto staging = locations.directory / stagingFolderName;
    for (const auto& leftover : {locations.appSourceURL, staging}) {
        if (auto removed = removeItem(leftover); !removed) {
            Log::error(removed.error());
        }
    }
    const auto removeStaging = [&] {
        if (auto removed = removeItem(staging); !removed) {
            Log::error(removed.error());
        }
    };
    const auto cleanUp = [&] {
        // The signature check that follows reads the whole application: the
        // archive's storage is freed meanwhile.
        if (auto removed = removeItemReleasingLater(locations.archiveURL); !removed) {
            Log::error(removed.error());
        }
        removeStaging();
    };
    const auto fail = [&](const std::string& detail) {
        const std::string message = unarchiveFailed + detail;
        Log::error(message);
        return std::unexpected(StepFailure{"unarchive", message, std::nullopt});
    };
    const auto failForSpace = [&](std::uint64_t bytesNeeded) {
        auto failure = diskFullFailure(bytesNeeded);
        Log::error(failure.message);
        return std::unexpected(std::move(failure));
    };

    // Both paths are made absolute, as the extractor starts in the staging folder.
    std::error_code error;
    const auto program = std::filesystem::absolute(*extractor, error);
    const auto archive = std::filesystem::absolute(locations.archiveURL, error);

    // What the application needs, against what the disk has, measured once the
    // leftovers of an earlier attempt are gone. Unknown sizes never stop the
    // unpacking: the extractor then finds out for itself.
    const auto listing = list(program, archive);
    const auto& size = listing.size;
    const auto shortfall = [&]() -> std::optional<std::uint64_t> {
        const auto free = freeSpace_(locations.directory);
        if (!size || !free || *free >= roomFor(*size)) {
            return std::nullopt;
        }
        return roomFor(*size) - *free;
    };
    if (const auto needed = shortfall()) {
        return failForSpace(*needed);
    }

    // The extractor runs in a folder of its own: whatever the archive holds lands
    // there, never beside the log, the resume data or the archive itself, and
    // only the checked application leaves it.
    if (auto created = makePrivateFolder(staging); !created) {
        return fail(": " + created.error().message);
    }
    // The folders the extractor is about to make are made first, so that the
    // hasher watches each of them before a file lands in it: a file made in a
    // folder the hasher has yet to reach (a busy machine may hold it back that
    // long) is read once more by the signature check.
    makeFolders(staging, listing.folders);
    UnpackHasher hasher(staging);
    const auto run = kit::ChildProcess::run(
        kit::ChildProcess::Options{program,
                                   {"x", "-y", archive.string(), InstallerLocations::appPath, "-r"},
                                   staging,
                                   timeLimit_,
                                   true});
    KnownDigests written = hasher.finish();

    if (run) {
        for (const auto* text : {&run->output, &run->errors}) {
            if (!text->empty() && isUtf8(*text)) {
                Log::debug(*text);
            }
        }
    }
    if (run && !run->succeeded() && ranOutOfSpace(*run)) {
        // The archive is sound and stays for the next attempt; only what was
        // unpacked of it goes.
        removeStaging();
        const auto needed = shortfall();
        return failForSpace(needed.value_or(roomPerEntry));
    }
    std::optional<std::string> failure;
    if (!run) {
        // Present and readable but not startable (no execute permission, say):
        // the same as an extractor that fails.
        failure = ": 7zz could not be started: " + run.error().message;
    } else if (!run->succeeded()) {
        const auto reason = endingReason(*run, timeLimit_);
        const auto lines = isUtf8(run->errors) ? errorLines(run->errors, archive) : std::string();
        failure = (reason.empty() ? "" : ": " + reason) + (lines.empty() ? "" : ": " + lines);
    }
    if (failure) {
        cleanUp();
        if (auto removed = removeItem(locations.appSourceURL); !removed) {
            Log::error(removed.error());
        }
        return fail(*failure);
    }

    const auto inspection = inspect(staging, InstallerLocations::appPath);
    if (inspection.kind == Inspection::Kind::unsafe) {
        cleanUp();
        return fail(": " + inspection.reason);
    }
    if (inspection.kind == Inspection::Kind::sound) {
        if (auto placed = place(staging / InstallerLocations::appPath, locations.appSourceURL);
            !placed) {
            cleanUp();
            return fail(": " + placed.error().message);
        }
        digests_->put(locations.appSourceURL,
                      withinApp(std::move(written), InstallerLocations::appPath));
    }
    // An archive without the application is no failure of the extractor: the
    // engine finds nothing at appSourceURL and fails the installation itself.
    cleanUp();
    return {};
}

} // namespace engine
