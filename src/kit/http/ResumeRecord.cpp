/*
 * Writes a download's resume record as JSON and reads it back, checking each field. encoded()
 * writes the current version, with finished ranges from onDisk() and a byte count that is their
 * total. decoded() accepts versions 1 to currentVersion. For records before version 3 it takes
 * validatorOrigin from the URL and sets joined to false, and before version 4 it leaves finished
 * empty. It returns either the whole record or a short reason for refusing it.
 */
#include "kit/http/ResumeRecord.h"

#include "kit/http/UrlOrigin.h"

#include <nlohmann/json.hpp>

namespace kit {

namespace {

// The finished ranges of a record: sorted, apart, within the file, and adding
// up to its count of bytes on disk.
std::expected<ByteRanges, std::string> decodedRanges(const nlohmann::json& record,
                                                     std::uint64_t bytesOnDisk,
                                                     std::optional<std::uint64_t> totalSize) {
    const auto finished = record.find("finished");
    if (finished == record.end() || !finished->is_array()) {
        return std::unexpected("a field is missing or of the wrong type");
    }
    ByteRanges ranges;
    std::uint64_t previousEnd = 0;
    // Each entry must be a pair of unsigned numbers that is not empty and begins past the previous
    // end: [[0,10],[20,30]] passes, while [[0,10],[10,20]] fails because the ranges touch.
    for (const auto& range : *finished) {
        if (!range.is_array() || range.size() != 2 || !range[0].is_number_unsigned() ||
            !range[1].is_number_unsigned()) {
            return std::unexpected("a finished range is not two sizes");
        }
        const ByteRange read{range[0].get<std::uint64_t>(), range[1].get<std::uint64_t>()};
        if (read.empty() || (!ranges.empty() && read.begin <= previousEnd)) {
            return std::unexpected("its finished ranges are not in order and apart");
        }
        previousEnd = read.end;
        ranges.add(read);
    }
    // The ranges must add up to the record's bytesOnDisk; for example, [[0,10],[20,30]] needs 20.
    if (ranges.count() != bytesOnDisk) {
        return std::unexpected("its finished ranges do not add up to its bytes on disk");
    }
    // Without the file's size, only its first bytes can be continued.
    const bool fits = totalSize ? ranges.end() <= *totalSize
                                : ranges.empty() || ranges.ranges().front().begin == 0;
    // Without a total size only a single range from byte 0 is accepted, such as [[0,500]]; with a
    // total, the ranges may not end past it.
    if (!fits || (!totalSize && ranges.ranges().size() > 1)) {
        return std::unexpected("its finished ranges are not within the file");
    }
    return ranges;
}

} // namespace

// bytesOnDisk is written as the count of the very ranges written, so a record read back passes the
// add-up check in decodedRanges.
ResumeData ResumeRecord::encoded() const {
    const ByteRanges ranges = onDisk();
    nlohmann::ordered_json record = {
        {"version", currentVersion},
        {"url", url},
        {"etag", etag},
        {"lastModified", lastModified},
        {"validatorOrigin", validatorOrigin},
        {"joined", joined},
        {"bytesOnDisk", ranges.count()},
        {"finished", nlohmann::json::array()},
        {"partialFile", partialFile.string()},
    };
    for (const auto& range : ranges.ranges()) {
        record["finished"].push_back({range.begin, range.end});
    }
    // The key is written only when the size is known; decoded reads a missing key as an unknown
    // size.
    if (totalSize) {
        record["totalSize"] = *totalSize;
    }
    const std::string text = record.dump();
    return ResumeData(text.begin(), text.end());
}

std::expected<ResumeRecord, std::string> ResumeRecord::decoded(const ResumeData& bytes) {
    // The bytes come from a file anyone could have edited: every field is checked.
    const auto record = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    // Parsing without exceptions yields a discarded value on bad JSON instead of throwing.
    if (record.is_discarded() || !record.is_object()) {
        return std::unexpected("it is not a resume record");
    }
    const auto version = record.find("version");
    // Compared as JSON numbers: read into an int, 4294967297 would pass for 1.
    if (version == record.end() || !version->is_number_integer() || *version < 1 ||
        *version > currentVersion) {
        return std::unexpected("its version is not 1 to " + std::to_string(currentVersion));
    }
    // Gives the string at key, or nullopt when the key is missing or is not a string; an empty
    // string passes here, so url and partialFile are checked for emptiness below.
    const auto text = [&](const char* key) -> std::optional<std::string> {
        const auto found = record.find(key);
        if (found == record.end() || !found->is_string()) {
            return std::nullopt;
        }
        return found->get<std::string>();
    };
    const auto url = text("url");
    const auto etag = text("etag");
    const auto lastModified = text("lastModified");
    const auto partialFile = text("partialFile");
    const auto bytesOnDisk = record.find("bytesOnDisk");
    if (!url || url->empty() || !etag || !lastModified || !partialFile || partialFile->empty() ||
        bytesOnDisk == record.end() || !bytesOnDisk->is_number_unsigned()) {
        return std::unexpected("a field is missing or of the wrong type");
    }
    // A missing totalSize means an unknown size; one below bytesOnDisk is refused, for example a
    // total of 100 with 200 bytes on disk.
    std::optional<std::uint64_t> totalSize;
    if (const auto total = record.find("totalSize"); total != record.end()) {
        if (!total->is_number_unsigned() ||
            total->get<std::uint64_t>() < bytesOnDisk->get<std::uint64_t>()) {
            return std::unexpected("its total size is not a size at least the bytes on disk");
        }
        totalSize = total->get<std::uint64_t>();
    }
    // Records before version 3 have neither validatorOrigin nor joined: they take the origin of
    // the record's URL and false.
    std::string validatorOrigin = originOf(*url);
    bool joined = false;
    if (*version >= 3) {
        const auto origin = text("validatorOrigin");
        const auto joinedField = record.find("joined");
        if (!origin || joinedField == record.end() || !joinedField->is_boolean()) {
            return std::unexpected("a field is missing or of the wrong type");
        }
        validatorOrigin = *origin;
        joined = joinedField->get<bool>();
    }
    std::optional<ByteRanges> finished;
    // Only version 4 and later carry finished ranges; for earlier ones finished stays nullopt.
    if (*version >= 4) {
        auto ranges = decodedRanges(record, bytesOnDisk->get<std::uint64_t>(), totalSize);
        if (!ranges) {
            return std::unexpected(ranges.error());
        }
        finished = std::move(*ranges);
    }
    // Either validator alone is enough: an empty etag with a Last-Modified date passes.
    if (etag->empty() && lastModified->empty()) {
        // Without a validator a changed file would be continued as if it were the same.
        return std::unexpected("it has neither an ETag nor a Last-Modified date");
    }
    // Built only from values that passed every check above.
    ResumeRecord decoded;
    decoded.url = *url;
    decoded.etag = *etag;
    decoded.lastModified = *lastModified;
    decoded.validatorOrigin = std::move(validatorOrigin);
    decoded.joined = joined;
    decoded.bytesOnDisk = bytesOnDisk->get<std::uint64_t>();
    decoded.finished = std::move(finished);
    decoded.totalSize = totalSize;
    decoded.partialFile = *partialFile;
    return decoded;
}

} // namespace kit
