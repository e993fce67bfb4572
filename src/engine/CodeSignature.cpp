/*
 * Signs and verifies an application bundle through a manifest of everything in it. A scan walks
 * the tree without following links and makes a path-sorted list of folders, files and links. Files
 * get their SHA-256 and an executable mark, and links keep their targets. Unsafe names, special
 * files and links that lead outside the bundle are refused. Files are hashed on several threads.
 * Signing writes the manifest text and its Ed25519 signature into the bundle. Verifying checks the
 * signature over that text before parsing it, then rescans the bundle and compares the two lists
 * entry by entry. makeSigningKey makes the key pair.
 */
#include "engine/CodeSignature.h"

#include "engine/Sha256.h"
#include "kit/FileDescriptor.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <deque>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace engine {

namespace {

using kit::FileDescriptor;
using Problem = SignatureProblem;
using ProblemKind = SignatureProblem::Kind;

// Raw Ed25519 sizes: a public key is 32 bytes and a signature is 64. The key decoding, signing and
// verifying below check lengths against these.
constexpr size_t ed25519KeySize = 32;
constexpr size_t ed25519SignatureSize = 64;
// Ed25519 signs the whole message in one pass, so the manifest is read whole; a
// bundle of a hundred thousand files makes some 15 MiB of it.
constexpr size_t manifestSizeLimit = 64 * 1024 * 1024;
// Real bundles chain a few links (Versions/Current); more than this is a loop.
constexpr int linkHopLimit = 40;

// Lets any function that returns std::expected of a problem return it directly, whatever its value
// type.
std::unexpected<Problem> fail(ProblemKind kind, std::string message) {
    return std::unexpected(Problem{kind, std::move(message)});
}

// The standard library's text for an errno value, used after each failed system call.
std::string systemMessage(int code) {
    return std::error_code(code, std::generic_category()).message();
}

// OpenSSL keeps failures in a per-thread queue that the HTTP client on the same
// thread would otherwise find later; take the newest reason and leave it empty.
std::string takeOpenSslError() {
    // A code of zero means the queue is empty, which gives the fallback text; the whole queue is
    // cleared either way.
    const unsigned long code = ERR_peek_last_error();
    const char* reason = code ? ERR_reason_error_string(code) : nullptr;
    ERR_clear_error();
    return reason ? reason : "unknown OpenSSL failure";
}

// One deleter type with an overload per OpenSSL type, so each owning pointer below frees its
// object with the matching OpenSSL call.
struct OpenSslFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    void operator()(BIO* bio) const { BIO_free(bio); }
    void operator()(EVP_PKEY_CTX* context) const { EVP_PKEY_CTX_free(context); }
};
using Key = std::unique_ptr<EVP_PKEY, OpenSslFree>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, OpenSslFree>;
using Bio = std::unique_ptr<BIO, OpenSslFree>;

// --- Names ---------------------------------------------------------------------------------

bool isControl(unsigned char byte) {
    // Covers bytes below 0x20, tab and newline among them, and DEL; bytes of 0x80 and up are not
    // control bytes, since UTF-8 needs them.
    return byte < 0x20 || byte == 0x7f;
}

// Strict UTF-8. A stray continuation byte or a lead byte of 0xf8 and up falls to the last branch,
// and a sequence cut off by the end of the text fails the length check. Overlong forms, values
// above U+10FFFF and surrogates fail the range check.
bool isUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            value = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            value = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            value = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            value = (value << 6) | (next & 0x3f);
        }
        // The smallest value each length may encode: the bytes C0 80 decode to 0, which is below
        // 0x80, so they are refused as an overlong form.
        const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < smallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

// A name as a message can show it on one line: control bytes escaped, and all
// bytes above ASCII too when they are not UTF-8.
std::string printable(std::string_view text) {
    // Decided once for the whole text: one invalid sequence escapes every byte from 0x80 up, valid
    // sequences included, so the result is plain ASCII.
    const bool utf8 = isUtf8(text);
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            shown += "\\t";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (isControl(byte) || (!utf8 && byte >= 0x80)) {
            static constexpr char digits[] = "0123456789abcdef";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 0xf];
        } else {
            shown += c;
        }
    }
    return shown;
}

// Why a text cannot stand in a manifest field, or nothing when it can. Tabs and
// newlines would split the line; the rest keeps the manifest plain UTF-8 text.
std::optional<std::string> fieldFault(std::string_view text) {
    // Control bytes are reported first, so a name with both faults gets the control message.
    if (std::ranges::any_of(text,
                            [](char c) { return isControl(static_cast<unsigned char>(c)); })) {
        return "has a control character in its name";
    }
    if (!isUtf8(text)) {
        return "has a name that is not UTF-8";
    }
    return std::nullopt;
}

// Splits on every slash and keeps the empty parts: "a//b" gives a, empty, b; "" gives one empty
// part; "a/" ends with an empty part.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A leading, doubled or trailing slash shows up as an empty part, so absolute paths and untidy
// paths fail along with any . or .. part.
bool isRelativeEntryPath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    return std::ranges::none_of(components(path), [](std::string_view part) {
        return part.empty() || part == "." || part == "..";
    });
}

// --- The tree ------------------------------------------------------------------------------

const ManifestEntry* findEntry(const Manifest& sorted, std::string_view path) {
    // A binary search on path, so the manifest must be sorted the way std::string compares. It
    // gives null when no entry has exactly that path.
    auto found = std::ranges::lower_bound(sorted, path, {}, &ManifestEntry::path);
    return found != sorted.end() && found->path == path ? &*found : nullptr;
}

// Resolves the link's target from the link's own folder, by its text alone but
// through the bundle's other links: "up -> .." followed by "up/../.." leaves the
// bundle although the text alone would stay inside it.
std::optional<std::string> linkFault(const Manifest& sorted, const ManifestEntry& link) {
    // Example: for Contents/b pointing to up/../.., where Contents/up points to .., the up part
    // becomes .., the walk reaches the root, and the last .. leaves the bundle. Read as text
    // alone, Contents + up/../.. would end at the root.
    if (link.target.empty()) {
        return "is a link without a target";
    }
    if (link.target.front() == '/') {
        return "is a link with an absolute target";
    }
    std::vector<std::string> folder;
    for (auto part : components(link.path)) {
        folder.emplace_back(part);
    }
    // The walk starts in the link's own folder: its path without the last part.
    folder.pop_back();
    std::deque<std::string> pending;
    for (auto part : components(link.target)) {
        pending.emplace_back(part);
    }
    int hops = 0;
    while (!pending.empty()) {
        std::string part = std::move(pending.front());
        pending.pop_front();
        if (part.empty() || part == ".") {
            continue;
        }
        // A .. with an empty folder would climb above the bundle's root.
        if (part == "..") {
            if (folder.empty()) {
                return "is a link that leads outside the bundle";
            }
            folder.pop_back();
            continue;
        }
        folder.push_back(std::move(part));
        std::string here;
        for (const auto& name : folder) {
            here += here.empty() ? name : "/" + name;
        }
        const ManifestEntry* entry = findEntry(sorted, here);
        // A part that names a file, a folder or nothing listed is taken as text alone; only links
        // are followed.
        if (!entry || entry->kind != ManifestEntry::Kind::link) {
            continue;
        }
        // Counts the links followed over the whole walk, so a loop such as a to b and b to a goes
        // past 40 and ends instead of running forever.
        if (++hops > linkHopLimit) {
            return "is a link in a loop of links";
        }
        if (entry->target.empty() || entry->target.front() == '/') {
            return "is a link that leads outside the bundle";
        }
        // The link's name leaves folder, and its target's parts go in front of what is left. They
        // are pushed from the back so they keep their order.
        folder.pop_back();
        const auto next = components(entry->target);
        for (auto part = next.rbegin(); part != next.rend(); ++part) {
            pending.emplace_front(*part);
        }
    }
    return std::nullopt;
}

// Opens a file that must be a regular file, without following a link put in its
// place and without blocking on a fifo put in its place since it was looked at.
std::expected<std::pair<FileDescriptor, struct stat>, Problem>
openRegularFile(const std::filesystem::path& file, const std::string& shownPath) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        const int error = errno;
        // ELOOP is how O_NOFOLLOW reports a link, so it becomes an unsafe entry and not a read
        // error. ENOENT becomes missing, which readSignatureFile turns into an unsigned
        // application.
        if (error == ELOOP) {
            return fail(ProblemKind::unsafeEntry, shownPath + " is not a regular file");
        }
        if (error == ENOENT) {
            return fail(ProblemKind::missing, shownPath + " is missing");
        }
        return fail(ProblemKind::fileError, shownPath + " cannot be read: " + systemMessage(error));
    }
    struct stat status {};
    // The type is checked on the open descriptor, so the file judged regular is the very one that
    // will be read.
    if (::fstat(fd.get(), &status) != 0) {
        return fail(ProblemKind::fileError, shownPath + " cannot be read: " + systemMessage(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return fail(ProblemKind::unsafeEntry, shownPath + " is not a regular file");
    }
    return std::pair<FileDescriptor, struct stat>(std::move(fd), status);
}

// Reads of this size keep the piece in the processor's cache while it is hashed;
// larger ones measured slower.
constexpr size_t readBufferSize = 256 * 1024;

// Hands a file's content to consume in pieces, so no file is held whole; stops
// at the first failure, of the read or of consume. The buffer is the caller's,
// reused from file to file.
template <typename Consume>
std::expected<void, Problem> readChunks(int fd, const std::string& shown, std::vector<char>& buffer,
                                        Consume consume) {
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        // A read of 0 is the end of the file; EINTR only repeats the read; any other failure ends
        // with the shown name.
        if (count == 0) {
            return {};
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(ProblemKind::fileError, shown + " cannot be read: " + systemMessage(errno));
        }
        // A failed consume ends the loop with its own problem, as the size limit in
        // readSignatureFile does.
        if (auto consumed = consume(buffer.data(), static_cast<size_t>(count)); !consumed) {
            return consumed;
        }
    }
}

// The digest text Sha256 gives, and whether any of the owner, group or other execute bits is set.
struct FileHash {
    std::string sha256;
    bool executable = false;
};

// Whether the open file is still the one the digest was taken of.
bool isKnownFile(const struct stat& status, const KnownDigest& known) {
    // Needs the same device, inode, size and change time to the nanosecond, and no second hard
    // link; otherwise the file is hashed again.
    return status.st_dev == known.device && status.st_ino == known.inode &&
           status.st_size == known.size && status.st_nlink == 1 &&
           status.st_ctim.tv_sec == known.changed.tv_sec &&
           status.st_ctim.tv_nsec == known.changed.tv_nsec;
}

// Streams the file through the hash: bundles carry files of hundreds of MiB.
std::expected<FileHash, Problem> hashFile(const std::filesystem::path& file,
                                          const std::string& relative, const KnownDigest* known,
                                          std::vector<char>& buffer) {
    const std::string shown = printable(relative);
    auto opened = openRegularFile(file, shown);
    if (!opened) {
        return std::unexpected(opened.error());
    }
    const auto& [fd, status] = *opened;
    // Read from the open file, so the mark belongs to the bytes that get hashed.
    const bool executable = (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    // A known digest skips only the hashing: the open and fstat still run, so a link, special file
    // or missing file is refused as before.
    if (known && isKnownFile(status, *known)) {
        return FileHash{known->sha256, executable};
    }
    Sha256 hash;
    // Hashed piece by piece through the caller's buffer; a failing update stops the read with a
    // hashing problem.
    auto hashed = readChunks(fd.get(), shown, buffer, [&](const char* data, size_t size) {
        return hash.update(data, size) ? std::expected<void, Problem>()
                                       : fail(ProblemKind::fileError, "Cannot hash " + shown);
    });
    if (!hashed) {
        return std::unexpected(hashed.error());
    }
    auto digest = hash.finishHex();
    if (!digest) {
        return fail(ProblemKind::fileError, "Cannot hash " + shown);
    }
    return FileHash{std::move(*digest), executable};
}

// A file entry found by the scan, still to be hashed.
struct PendingFile {
    // The index the entry had during the scan, before scanBundle sorts; it is valid only while the
    // entries keep their scan order.
    size_t entry; // its index in the scan's entries
    std::filesystem::path path;
    std::uintmax_t size; // as the scan saw it, to start the large ones first
};

// What the walk collects: the entries in the order met, and the files among them still to be
// hashed, each pointing back at its entry.
struct Scan {
    Manifest entries;
    std::vector<PendingFile> files;
};

// Hashing, not reading, is what checking a bundle costs, and files hash
// independently: the files are shared out among a few threads, each taking the
// largest one left, so that one big file does not end up last on one thread.
std::expected<void, Problem> hashFiles(Scan& scan, const KnownDigests& known) {
    // Sorted once, largest first; the shared counter then hands the files out in that order.
    std::ranges::sort(scan.files, std::greater<>(), &PendingFile::size);
    std::atomic<size_t> next = 0;
    std::atomic<bool> failed = false;
    // One slot per file, so no two threads write the same slot and no lock is needed.
    std::vector<std::optional<Problem>> problems(scan.files.size());
    const auto work = [&] {
        std::vector<char> buffer(readBufferSize);
        // Each next++ hands out a distinct index. Once any thread fails, the others finish their
        // current file and take no more.
        for (size_t i = next++; i < scan.files.size() && !failed; i = next++) {
            const PendingFile& file = scan.files[i];
            // Only the thread that took the file writes its entry.
            ManifestEntry& entry = scan.entries[file.entry];
            const auto found = known.find(entry.path);
            auto hashed = hashFile(file.path, entry.path,
                                   found == known.end() ? nullptr : &found->second, buffer);
            if (!hashed) {
                problems[i] = std::move(hashed.error());
                failed = true;
                return;
            }
            entry.sha256 = std::move(hashed->sha256);
            entry.executable = hashed->executable;
        }
    };
    // Between one and four threads, never more than there are files. With no files this is zero,
    // no helper starts and work() returns at once.
    const size_t threads = std::min<size_t>(
        scan.files.size(), std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4));
    {
        // The jthreads join as this block ends, so problems and entries are read only after every
        // thread has stopped.
        std::vector<std::jthread> helpers;
        for (size_t i = 1; i < threads; ++i) {
            try {
                helpers.emplace_back(work);
            } catch (const std::system_error&) {
                break; // no thread to spare: fewer threads do the same work
            }
        }
        // The calling thread works too, which is why the helper loop starts at 1.
        work();
    }
    // Of several failures, the one met first on the way through the bundle.
    std::optional<size_t> first;
    for (size_t i = 0; i < problems.size(); ++i) {
        // Files were hashed largest first, so failures are compared by entry index, which follows
        // the scan order, and not by slot.
        if (problems[i] && (!first || scan.files[i].entry < scan.files[*first].entry)) {
            first = i;
        }
    }
    if (first) {
        return std::unexpected(*problems[*first]);
    }
    return {};
}

// Declared ahead because scanItem and scanFolder call each other, one level per folder.
std::expected<void, Problem> scanFolder(const std::filesystem::path& folder,
                                        const std::string& prefix, Scan& scan);

std::expected<void, Problem> scanItem(const std::filesystem::directory_entry& item,
                                      const std::string& prefix, Scan& scan) {
    Manifest& entries = scan.entries;
    const std::string name = item.path().filename().string();
    // Items at the root have an empty prefix, so paths look like "Contents" and never start with a
    // slash.
    std::string relative = prefix.empty() ? name : prefix + "/" + name;
    // The two signature files are left out of their own manifest, but the folder that holds them
    // is listed.
    if (relative == manifestPath || relative == manifestSignaturePath) {
        return {};
    }
    // Only the new name is checked here; the folders above were checked when they were scanned.
    if (auto fault = fieldFault(name)) {
        return fail(ProblemKind::unsafeEntry, printable(relative) + " " + *fault);
    }
    std::error_code error;
    // symlink_status does not follow links, so a link is recorded as a link and never walked into.
    const auto status = item.symlink_status(error);
    if (error) {
        return fail(ProblemKind::fileError,
                    printable(relative) + " cannot be read: " + error.message());
    }
    switch (status.type()) {
    case std::filesystem::file_type::directory:
        // The folder's entry goes in before the entries the recursion appends for its contents.
        entries.push_back({ManifestEntry::Kind::directory, relative, {}, false, {}});
        return scanFolder(item.path(), relative, scan);
    case std::filesystem::file_type::regular: {
        // Only a hint for the order of hashing; the hash reads what is there then.
        const std::uintmax_t size = item.file_size(error);
        // The index is taken before the push, so it is where the entry lands. An unreadable size
        // counts as 0 and only makes the file start late.
        scan.files.push_back({entries.size(), item.path(), error ? 0 : size});
        entries.push_back({ManifestEntry::Kind::file, std::move(relative), {}, false, {}});
        return {};
    }
    case std::filesystem::file_type::symlink: {
        const auto target = std::filesystem::read_symlink(item.path(), error);
        if (error) {
            return fail(ProblemKind::fileError,
                        printable(relative) + " cannot be read: " + error.message());
        }
        // The target is kept as text and checked only as a field here; whether it stays inside the
        // bundle is judged by linkFault after sorting.
        if (auto fault = fieldFault(target.string())) {
            return fail(ProblemKind::unsafeEntry,
                        printable(relative) + " is a link whose target " + *fault);
        }
        entries.push_back({ManifestEntry::Kind::link, relative, {}, false, target.string()});
        return {};
    }
    // Everything else is refused: fifos, sockets, devices and unknown types.
    default:
        return fail(ProblemKind::unsafeEntry,
                    printable(relative) + " is a special file (fifo, socket or device)");
    }
}

std::expected<void, Problem> scanFolder(const std::filesystem::path& folder,
                                        const std::string& prefix, Scan& scan) {
    std::error_code error;
    // Reads error when it is called, and names the bundle when the folder is the root.
    const auto unreadable = [&] {
        return fail(ProblemKind::fileError, (prefix.empty() ? "The bundle" : printable(prefix)) +
                                                " cannot be read: " + error.message());
    };
    std::filesystem::directory_iterator iterator(folder, error);
    // Stops when the constructor or an increment sets error. Items come in the directory's own
    // order, which scanBundle sorts later.
    for (; !error && iterator != std::filesystem::directory_iterator(); iterator.increment(error)) {
        if (auto scanned = scanItem(*iterator, prefix, scan); !scanned) {
            return scanned;
        }
    }
    if (error) {
        return unreadable();
    }
    return {};
}

// --- Keys ----------------------------------------------------------------------------------

std::expected<Key, Problem> publicKeyFromBase64(std::string_view base64) {
    // An empty key is refused before decoding, with its own message.
    if (base64.empty()) {
        return fail(ProblemKind::badPublicKey, "No public key to verify the code signature with");
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(QByteArray(base64.data(), qsizetype(base64.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    // Decoding fails on any character that is not base64, and the result must be exactly 32 bytes,
    // the raw public key.
    if (!decoded || decoded.decoded.size() != qsizetype(ed25519KeySize)) {
        return fail(ProblemKind::badPublicKey,
                    "The public key is not the base64 form of a 32-byte Ed25519 public key");
    }
    Key key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(decoded.decoded.data()),
        ed25519KeySize));
    // OpenSSL may still refuse the bytes; its reason is taken from its error queue.
    if (!key) {
        return fail(ProblemKind::badPublicKey,
                    "The public key is not usable: " + takeOpenSslError());
    }
    return key;
}

std::expected<Key, Problem> loadPrivateKey(const std::filesystem::path& pem) {
    Bio file(BIO_new_file(pem.c_str(), "r"));
    if (!file) {
        // errno is saved before anything else can change it, and the OpenSSL queue is then
        // emptied.
        const int error = errno;
        ERR_clear_error();
        return fail(ProblemKind::badPrivateKey,
                    "The private key " + pem.string() + " cannot be read: " + systemMessage(error));
    }
    // An encrypted key would make OpenSSL ask on the terminal; signing runs unattended.
    auto noPassword = [](char*, int, int, void*) {
        // Returning 0 as the password length makes an encrypted key fail to load at once, without
        // a prompt.
        return 0;
    };
    Key key(PEM_read_bio_PrivateKey(file.get(), nullptr, noPassword, nullptr));
    if (!key) {
        return fail(ProblemKind::badPrivateKey,
                    "The private key " + pem.string() +
                        " is not a PEM private key without password: " + takeOpenSslError());
    }
    // A readable PEM key of another type is refused here.
    if (EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        return fail(ProblemKind::badPrivateKey,
                    "The private key " + pem.string() + " is not an Ed25519 key");
    }
    return key;
}

std::expected<std::string, Problem> signBytes(EVP_PKEY* key, std::string_view bytes) {
    DigestContext context(EVP_MD_CTX_new());
    std::string signature(ed25519SignatureSize, '\0');
    size_t size = signature.size();
    // Ed25519 signs in the one-shot EVP_DigestSign with no digest named. The buffer holds 64 bytes
    // and is cut to the size OpenSSL reports.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1) {
        return fail(ProblemKind::badPrivateKey, "Cannot sign: " + takeOpenSslError());
    }
    signature.resize(size);
    return signature;
}

bool verifyBytes(EVP_PKEY* key, std::string_view bytes, std::string_view signature) {
    DigestContext context(EVP_MD_CTX_new());
    const bool valid =
        context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key) == 1 &&
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                         signature.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size()) == 1;
    // Every failure, of the setup or of the check itself, gives false, and the queue is emptied
    // either way so nothing is left for later OpenSSL calls.
    ERR_clear_error();
    return valid;
}

// --- Files of the signature ----------------------------------------------------------------

std::expected<std::string, Problem> readSignatureFile(const std::filesystem::path& app,
                                                      std::string_view relative, size_t limit) {
    // Shown unescaped: relative is one of the two fixed signature paths.
    const std::string shown(relative);
    auto opened = openRegularFile(app / relative, shown);
    if (!opened) {
        // A missing file becomes missingSignature, which tells an unsigned bundle apart from a
        // broken one.
        if (opened.error().kind == ProblemKind::missing) {
            return fail(ProblemKind::missingSignature,
                        "The application is not signed: " + shown + " is missing");
        }
        return std::unexpected(opened.error());
    }
    const auto& [fd, status] = *opened;
    // The size from fstat is checked first, and again while reading, since the file can grow in
    // between.
    if (static_cast<unsigned long long>(status.st_size) > limit) {
        return fail(ProblemKind::badSignature, shown + " is too large");
    }
    std::string bytes;
    std::vector<char> buffer(readBufferSize);
    auto read = readChunks(fd.get(), shown, buffer, [&](const char* data, size_t size) {
        bytes.append(data, size);
        // Stops as soon as more than limit bytes have arrived. For the signature the limit is 256,
        // and the exact 64-byte check follows in the caller.
        return bytes.size() <= limit ? std::expected<void, Problem>()
                                     : fail(ProblemKind::badSignature, shown + " is too large");
    });
    if (!read) {
        return std::unexpected(read.error());
    }
    return bytes;
}

// Written beside the final name and renamed over it: a reader sees the old file
// or the new one, never half of one.
std::expected<void, Problem> writeFileAtomically(const std::filesystem::path& file,
                                                 std::string_view bytes) {
    // The temporary file sits in the same folder, so rename stays within one filesystem; mkostemp
    // replaces the XXXXXX to make the name unique.
    std::string temporary =
        (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    // Used only once the temporary file exists: it is removed so a failed write leaves no stray
    // file.
    const auto failure = [&](int error) {
        ::unlink(temporary.c_str());
        return fail(ProblemKind::fileError,
                    "Cannot write " + file.string() + ": " + systemMessage(error));
    };
    if (!fd) {
        return fail(ProblemKind::fileError,
                    "Cannot write " + file.string() + ": " + systemMessage(errno));
    }
    size_t written = 0;
    // A partial write continues from where it stopped, and EINTR repeats the write.
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failure(errno);
        }
        written += static_cast<size_t>(count);
    }
    // mkostemp creates the file as 0600; fchmod makes it 0644, and fsync puts the bytes on disk
    // before the rename makes them visible.
    if (::fchmod(fd.get(), 0644) != 0 || ::fsync(fd.get()) != 0 || fd.close() != 0) {
        return failure(errno);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        return failure(errno);
    }
    return {};
}

// The folder that holds the signature is itself an entry of the manifest, so it
// is made before the manifest is written; nothing is made through a link.
std::expected<void, Problem> addSignatureFolder(const std::filesystem::path& app,
                                                Manifest& entries) {
    // Contents comes first, so its subfolder can be made inside it.
    for (const std::string_view folder : {"Contents", "Contents/_CodeSignature"}) {
        if (const ManifestEntry* entry = findEntry(entries, folder)) {
            // An entry of another kind, such as a link, is refused, so mkdir never runs through
            // it.
            if (entry->kind != ManifestEntry::Kind::directory) {
                return fail(ProblemKind::unsafeEntry, std::string(folder) + " is not a folder");
            }
            continue;
        }
        if (::mkdir((app / folder).c_str(), 0755) != 0) {
            return fail(ProblemKind::fileError,
                        "Cannot create " + std::string(folder) + ": " + systemMessage(errno));
        }
        ManifestEntry entry{ManifestEntry::Kind::directory, std::string(folder), {}, false, {}};
        // Inserted at its sorted place, so the list stays sorted for findEntry and manifestText.
        entries.insert(std::ranges::upper_bound(entries, entry.path, {}, &ManifestEntry::path),
                       std::move(entry));
    }
    return {};
}

// The same three words parseManifest reads back.
std::string_view kindWord(ManifestEntry::Kind kind) {
    switch (kind) {
    case ManifestEntry::Kind::directory:
        return "dir";
    case ManifestEntry::Kind::file:
        return "file";
    case ManifestEntry::Kind::link:
        return "link";
    }
    // Reached only for a value outside the enum.
    return "";
}

} // namespace

// --- Manifest ------------------------------------------------------------------------------

std::expected<Manifest, SignatureProblem> scanBundle(const std::filesystem::path& app,
                                                     const KnownDigests& known) {
    std::error_code error;
    // is_directory follows a link at app itself; only what lies inside the bundle is scanned
    // without following links.
    if (!std::filesystem::is_directory(app, error)) {
        return fail(ProblemKind::fileError, app.string() + " is not a folder");
    }
    Scan scan;
    if (auto scanned = scanFolder(app, "", scan); !scanned) {
        return std::unexpected(scanned.error());
    }
    // Hashing must come before the sort, since the pending files point at entries by their scan
    // index.
    if (auto hashed = hashFiles(scan, known); !hashed) {
        return std::unexpected(hashed.error());
    }
    Manifest entries = std::move(scan.entries);
    // Sorted by path, as findEntry, linkFault, parseManifest's order rule and the merge in
    // verifyCodeSignature all need.
    std::ranges::sort(entries, {}, &ManifestEntry::path);
    for (const auto& entry : entries) {
        if (entry.kind != ManifestEntry::Kind::link) {
            continue;
        }
        // Each link is resolved against the complete sorted list, so links that go through other
        // links are followed.
        if (auto fault = linkFault(entries, entry)) {
            return fail(ProblemKind::unsafeEntry, printable(entry.path) + " " + *fault);
        }
    }
    return entries;
}

// The version line, then one line per entry in list order with tab-separated fields: dir and path;
// file, path, hash and mark; link, path and target. Every line ends with a newline, which
// parseManifest requires.
std::string manifestText(const Manifest& manifest) {
    std::string text(manifestVersionLine);
    text += '\n';
    for (const auto& entry : manifest) {
        text += kindWord(entry.kind);
        text += '\t';
        text += entry.path;
        switch (entry.kind) {
        case ManifestEntry::Kind::directory:
            break;
        case ManifestEntry::Kind::file:
            text += '\t';
            text += entry.sha256;
            // x when any execute bit is set, otherwise -.
            text += entry.executable ? "\tx" : "\t-";
            break;
        case ManifestEntry::Kind::link:
            text += '\t';
            text += entry.target;
            break;
        }
        text += '\n';
    }
    return text;
}

std::expected<Manifest, SignatureProblem> parseManifest(std::string_view text) {
    size_t lineNumber = 1;
    const auto malformed = [&lineNumber](const std::string& why) {
        return fail(ProblemKind::badManifest,
                    "The manifest is malformed at line " + std::to_string(lineNumber) + ": " + why);
    };
    // This also refuses an empty text, so the list of lines below always holds at least the
    // version line.
    if (!text.ends_with('\n')) {
        return malformed("the last line is not complete");
    }
    std::vector<std::string_view> lines;
    // Because the text ends with a newline, every find succeeds. An empty line in between becomes
    // an entry with one empty field and fails as an unknown kind.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.front() != manifestVersionLine) {
        return malformed("not a manifest of this version");
    }
    Manifest manifest;
    for (size_t i = 1; i < lines.size(); ++i) {
        lineNumber = i + 1;
        std::vector<std::string_view> fields;
        // Splits on every tab and keeps empty fields, so a doubled tab makes the field count
        // wrong.
        for (size_t start = 0;;) {
            const size_t end = lines[i].find('\t', start);
            fields.push_back(lines[i].substr(start, end - start));
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
        ManifestEntry entry;
        const std::string_view kind = fields[0];
        size_t expectedFields = 0;
        if (kind == "dir") {
            entry.kind = ManifestEntry::Kind::directory;
            expectedFields = 2;
        } else if (kind == "file") {
            entry.kind = ManifestEntry::Kind::file;
            expectedFields = 4;
        } else if (kind == "link") {
            entry.kind = ManifestEntry::Kind::link;
            expectedFields = 3;
        } else {
            return malformed("unknown kind of entry");
        }
        if (fields.size() != expectedFields) {
            return malformed("wrong number of fields");
        }
        entry.path = fields[1];
        // The same path rules the scan yields: no empty, . or .. part, no control bytes, and valid
        // UTF-8.
        if (!isRelativeEntryPath(entry.path) || fieldFault(entry.path)) {
            return malformed("the path is not a plain relative path");
        }
        if (entry.path == manifestPath || entry.path == manifestSignaturePath) {
            return malformed("the signature lists itself");
        }
        // Each path must be strictly greater than the one before, which also refuses duplicates
        // and matches the scan's sort.
        if (!manifest.empty() && !(manifest.back().path < entry.path)) {
            return malformed("the entries are not in order");
        }
        if (entry.kind == ManifestEntry::Kind::file) {
            const std::string_view sha = fields[2];
            // Exactly 64 characters from 0-9 and a-f; uppercase hex is refused.
            if (sha.size() != 64 || !std::ranges::all_of(sha, [](char c) {
                    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                })) {
                return malformed("the hash is not 64 lowercase hex digits");
            }
            if (fields[3] != "x" && fields[3] != "-") {
                return malformed("the executable mark is neither x nor -");
            }
            entry.sha256 = sha;
            entry.executable = fields[3] == "x";
        } else if (entry.kind == ManifestEntry::Kind::link) {
            // The target is checked as text only; the rescan's linkFault judges where it leads.
            if (fields[2].empty() || fieldFault(fields[2])) {
                return malformed("the link target is empty or not plain text");
            }
            entry.target = fields[2];
        }
        manifest.push_back(std::move(entry));
    }
    return manifest;
}

// --- Signing and verifying -----------------------------------------------------------------

std::expected<void, SignatureProblem>
signCodeSignature(const std::filesystem::path& app, const std::filesystem::path& privateKeyPem) {
    // The key is loaded first, so a bad key fails before the bundle is walked or changed.
    auto key = loadPrivateKey(privateKeyPem);
    if (!key) {
        return std::unexpected(key.error());
    }
    auto manifest = scanBundle(app);
    if (!manifest) {
        return std::unexpected(manifest.error());
    }
    // The folder is made and listed before the text is built, so the signed manifest matches what
    // a later scan finds.
    if (auto made = addSignatureFolder(app, *manifest); !made) {
        return made;
    }
    const std::string text = manifestText(*manifest);
    // Signed before anything is written, so a signing failure leaves the bundle's signature files
    // as they were.
    auto signature = signBytes(key->get(), text);
    if (!signature) {
        return std::unexpected(signature.error());
    }
    // The manifest is written before its signature, and each file is replaced whole.
    if (auto written = writeFileAtomically(app / manifestPath, text); !written) {
        return written;
    }
    return writeFileAtomically(app / manifestSignaturePath, *signature);
}

std::expected<void, SignatureProblem> verifyCodeSignature(const std::filesystem::path& app,
                                                          std::string_view publicKeyBase64,
                                                          const KnownDigests& known) {
    // The cheap checks come first: the key, the two files, the signature's length and the
    // signature itself. The scan comes only after them.
    auto key = publicKeyFromBase64(publicKeyBase64);
    if (!key) {
        return std::unexpected(key.error());
    }
    auto text = readSignatureFile(app, manifestPath, manifestSizeLimit);
    if (!text) {
        return std::unexpected(text.error());
    }
    // Read with a limit of four signatures' length; the length must then be exactly 64.
    auto signature = readSignatureFile(app, manifestSignaturePath, 4 * ed25519SignatureSize);
    if (!signature) {
        return std::unexpected(signature.error());
    }
    if (signature->size() != ed25519SignatureSize) {
        return fail(ProblemKind::badSignature,
                    std::string(manifestSignaturePath) + " is not an Ed25519 signature");
    }
    if (!verifyBytes(key->get(), *text, *signature)) {
        return fail(ProblemKind::badSignature,
                    "The manifest is not signed with the expected key, or was changed");
    }
    // Only a manifest whose signature holds is worth reading.
    auto manifest = parseManifest(*text);
    if (!manifest) {
        return std::unexpected(manifest.error());
    }
    // Known digests only skip hashing files that are unchanged since the digest was taken; every
    // entry is still compared.
    auto found = scanBundle(app, known);
    if (!found) {
        return std::unexpected(found.error());
    }
    auto listed = manifest->begin();
    auto present = found->begin();
    // A merge of two lists sorted by path: a path only in the manifest is missing, a path only on
    // disk was added, and a path in both must match. Example: manifest a, c against found a, b, c
    // stops at b as added.
    while (listed != manifest->end() || present != found->end()) {
        if (present == found->end() ||
            (listed != manifest->end() && listed->path < present->path)) {
            return fail(ProblemKind::missing, printable(listed->path) + " is missing");
        }
        if (listed == manifest->end() || present->path < listed->path) {
            return fail(ProblemKind::added, printable(present->path) + " was added");
        }
        // Once the paths match, the entries are compared with ManifestEntry's own comparison.
        if (*listed != *present) {
            return fail(ProblemKind::changed, printable(listed->path) + " was changed");
        }
        ++listed;
        ++present;
    }
    return {};
}

std::expected<std::string, SignatureProblem>
makeSigningKey(const std::filesystem::path& privateKeyPem) {
    Key key;
    {
        // The context lives only in this scope and is freed whether or not a key was made.
        std::unique_ptr<EVP_PKEY_CTX, OpenSslFree> context(
            EVP_PKEY_CTX_new_from_name(nullptr, "ED25519", nullptr));
        EVP_PKEY* made = nullptr;
        if (context && EVP_PKEY_keygen_init(context.get()) == 1 &&
            EVP_PKEY_generate(context.get(), &made) == 1) {
            // key takes ownership of what generate produced.
            key.reset(made);
        }
    }
    if (!key) {
        return fail(ProblemKind::badPrivateKey, "Cannot make a key: " + takeOpenSslError());
    }
    std::array<unsigned char, ed25519KeySize> publicKey{};
    size_t publicKeySize = publicKey.size();
    // The raw public key must come out as exactly 32 bytes; it is what the function returns.
    if (EVP_PKEY_get_raw_public_key(key.get(), publicKey.data(), &publicKeySize) != 1 ||
        publicKeySize != ed25519KeySize) {
        return fail(ProblemKind::badPrivateKey, "Cannot make a key: " + takeOpenSslError());
    }
    Bio memory(BIO_new(BIO_s_mem()));
    // Written with no cipher, so loadPrivateKey can read it back without a password.
    if (!memory || PEM_write_bio_PrivateKey(memory.get(), key.get(), nullptr, nullptr, 0, nullptr,
                                            nullptr) != 1) {
        return fail(ProblemKind::badPrivateKey, "Cannot encode the key: " + takeOpenSslError());
    }
    char* pemData = nullptr;
    // pemData points into the memory BIO and stays valid while memory lives, to the end of the
    // function.
    const long pemSize = BIO_get_mem_data(memory.get(), &pemData);

    // A signing key that is replaced by accident is gone for good, so an existing
    // file is never overwritten; O_EXCL also refuses a link put at the path.
    const auto cannotWrite = [&](int error) {
        return fail(ProblemKind::fileError,
                    "Cannot write " + privateKeyPem.string() + ": " + systemMessage(error));
    };
    FileDescriptor fd(
        ::open(privateKeyPem.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) {
        return cannotWrite(errno);
    }
    const auto removeAndFail = [&](int error) {
        ::unlink(privateKeyPem.c_str());
        return cannotWrite(error);
    };
    // The umask may have taken more than group and others; the owner must read it.
    if (::fchmod(fd.get(), 0600) != 0) {
        return removeAndFail(errno);
    }
    // Loops over partial writes, and EINTR repeats the write.
    for (long written = 0; written < pemSize;) {
        const ssize_t count =
            ::write(fd.get(), pemData + written, static_cast<size_t>(pemSize - written));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return removeAndFail(errno);
        }
        written += count;
    }
    // Both fsync and close are checked, so a key that may not have reached the disk is removed and
    // reported.
    if (::fsync(fd.get()) != 0 || fd.close() != 0) {
        return removeAndFail(errno);
    }
    const QByteArray encoded =
        QByteArray(reinterpret_cast<const char*>(publicKey.data()), ed25519KeySize).toBase64();
    return encoded.toStdString();
}

} // namespace engine
