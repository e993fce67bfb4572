#include "kit/http/ResumeRecord.h"

#include <nlohmann/json.hpp>

namespace kit {

ResumeData ResumeRecord::encoded() const {
    const nlohmann::ordered_json record = {
        {"version", currentVersion},
        {"url", url},
        {"etag", etag},
        {"lastModified", lastModified},
        {"bytesOnDisk", bytesOnDisk},
        {"partialFile", partialFile.string()},
    };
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
    if (version == record.end() || !version->is_number_integer() || *version != currentVersion) {
        return std::unexpected("its version is not " + std::to_string(currentVersion));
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
    if (etag->empty() && lastModified->empty()) {
        // Without a validator a changed file would be continued as if it were the same.
        return std::unexpected("it has neither an ETag nor a Last-Modified date");
    }
    ResumeRecord decoded;
    decoded.url = *url;
    decoded.etag = *etag;
    decoded.lastModified = *lastModified;
    decoded.bytesOnDisk = bytesOnDisk->get<std::uint64_t>();
    decoded.partialFile = *partialFile;
    return decoded;
}

} // namespace kit
