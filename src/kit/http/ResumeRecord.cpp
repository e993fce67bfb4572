#include "kit/http/ResumeRecord.h"

#include "kit/http/UrlOrigin.h"

#include <nlohmann/json.hpp>

namespace kit {

ResumeData ResumeRecord::encoded() const {
    nlohmann::ordered_json record = {
        {"version", currentVersion},
        {"url", url},
        {"etag", etag},
        {"lastModified", lastModified},
        {"validatorOrigin", validatorOrigin},
        {"joined", joined},
        {"bytesOnDisk", bytesOnDisk},
        {"partialFile", partialFile.string()},
    };
    if (totalSize) {
        record["totalSize"] = *totalSize;
    }
    const std::string text = record.dump();
    return ResumeData(text.begin(), text.end());
}

std::expected<ResumeRecord, std::string> ResumeRecord::decoded(const ResumeData& bytes) {
    // The bytes come from a file anyone could have edited: every field is checked.
    const auto record = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        return std::unexpected("it is not a resume record");
    }
    const auto version = record.find("version");
    // Compared as JSON numbers: read into an int, 4294967297 would pass for 1.
    if (version == record.end() || !version->is_number_integer() ||
        (*version != 1 && *version != 2 && *version != currentVersion)) {
        return std::unexpected("its version is not 1 to " + std::to_string(currentVersion));
    }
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
    std::optional<std::uint64_t> totalSize;
    if (const auto total = record.find("totalSize"); total != record.end()) {
        if (!total->is_number_unsigned() ||
            total->get<std::uint64_t>() < bytesOnDisk->get<std::uint64_t>()) {
            return std::unexpected("its total size is not a size at least the bytes on disk");
        }
        totalSize = total->get<std::uint64_t>();
    }
    std::string validatorOrigin = originOf(*url);
    bool joined = false;
    if (*version == currentVersion) {
        const auto origin = text("validatorOrigin");
        const auto joinedField = record.find("joined");
        if (!origin || joinedField == record.end() || !joinedField->is_boolean()) {
            return std::unexpected("a field is missing or of the wrong type");
        }
        validatorOrigin = *origin;
        joined = joinedField->get<bool>();
    }
    if (etag->empty() && lastModified->empty()) {
        // Without a validator a changed file would be continued as if it were the same.
        return std::unexpected("it has neither an ETag nor a Last-Modified date");
    }
    ResumeRecord decoded;
    decoded.url = *url;
    decoded.etag = *etag;
    decoded.lastModified = *lastModified;
    decoded.validatorOrigin = std::move(validatorOrigin);
    decoded.joined = joined;
    decoded.bytesOnDisk = bytesOnDisk->get<std::uint64_t>();
    decoded.totalSize = totalSize;
    decoded.partialFile = *partialFile;
    return decoded;
}

} // namespace kit
