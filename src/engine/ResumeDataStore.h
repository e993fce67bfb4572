#pragma once

#include "kit/http/DownloadClient.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace engine {

// The resume data of the archive's download: a copy in memory and the file that
// carries it to the next run. Safe to use from any thread.
class ResumeDataStore {
public:
    explicit ResumeDataStore(std::filesystem::path file) : file_(std::move(file)) {}

    // The copy in memory, else what the file holds; none when there is no file
    // or it cannot be read (which is logged).
    std::optional<kit::ResumeData> load();
    // Keeps data in memory and in the file; none clears both.
    void save(const std::optional<kit::ResumeData>& data);
    // As save(), for a record that must outlive a power cut: the partial
    // file's bytes reach the disk first, then the record that vouches for them.
    void saveDurably(const kit::ResumeData& data, const std::filesystem::path& partialFile);
    // Writes data to the file only: a checkpoint matters to the next process,
    // after a crash, while this one goes on with its own transfer.
    void writeFile(const kit::ResumeData& data);

private:
    void write(const kit::ResumeData& data, bool syncToDisk);

    const std::filesystem::path file_;
    std::mutex mutex_;
    std::optional<kit::ResumeData> inMemory_;
    // Serialises the writers of the file.
    std::mutex fileMutex_;
};

} // namespace engine
