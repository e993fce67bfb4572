// The resume record: a file in the working folder that anyone could have edited.

#include "FuzzCheck.h"
#include "kit/http/ResumeRecord.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::ResumeData bytes(data, data + size);
    const auto record = kit::ResumeRecord::decoded(bytes);
    if (!record) {
        // A refusal must carry a message that says why.
        fuzz::require(!record.error().empty(), "a refused record says why");
        return 0;
    }
    fuzz::require(!record->validator().empty(), "an accepted record has a validator");
    // Parses with exceptions turned off; an accepted record is valid JSON, so at("version") finds
    // the field.
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    fuzz::require(json.at("version") >= 1 &&
                      json.at("version") <= kit::ResumeRecord::currentVersion,
                  "an accepted record is of a version this client wrote");
    // Only a record of version 3 or later may set joined.
    fuzz::require(json.at("version") >= 3 || !record->joined,
                  "only a record of version 3 on says its bytes were joined");
    const auto onDisk = record->onDisk();
    // The counted bytes of the finished ranges must equal the stored byte count.
    fuzz::require(onDisk.count() == record->bytesOnDisk,
                  "the finished ranges add up to the bytes on disk");
    // The end of the last finished range may not pass the total size, when the total size is
    // known.
    fuzz::require(!record->totalSize || onDisk.end() <= *record->totalSize,
                  "the finished ranges lie within the file");
    // A record that is encoded and then decoded must decode.
    const auto again = kit::ResumeRecord::decoded(record->encoded());
    fuzz::require(again.has_value(), "an accepted record, encoded again, decodes");
    // The comparison goes field by field, and the finished ranges are compared as ranges.
    fuzz::require(
        again->url == record->url && again->etag == record->etag &&
            again->lastModified == record->lastModified &&
            again->validatorOrigin == record->validatorOrigin && again->joined == record->joined &&
            again->bytesOnDisk == record->bytesOnDisk && again->totalSize == record->totalSize &&
            again->partialFile == record->partialFile && again->onDisk() == onDisk,
        "an accepted record comes back whole from its encoding");
    return 0;
}
