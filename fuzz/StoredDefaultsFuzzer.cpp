// The analytics client's user defaults: a settings file in the user's home that
// the user, or anything else, may have edited. Each input is written to a file
// and read back through the same settings format the client uses.

#include "FuzzCheck.h"
#include "analytics/StoredDefaults.h"

#include <QSettings>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder of this process's own, removed as it ends; every input gets a new
// file name in it, so no cached reading of an earlier input can stand in for this one.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "tavo-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path nextFile() {
        return path_ / ("defaults-" + std::to_string(serial_++) + ".conf");
    }

private:
    std::filesystem::path path_;
    unsigned long serial_ = 0;
};

void checkLogForm(const std::optional<analytics::Parameters>& parameters) {
    if (!parameters) {
        return;
    }
    const std::string line = analytics::bracketed(*parameters);
    fuzz::require(line.find_first_of("\r\n") == std::string::npos,
                  "stored parameters never break a log line");
    for (const auto& [name, value] : *parameters) {
        analytics::plainText(value);
    }
}

} // namespace

// A stored value may claim a length of gigabytes: Qt asks for that much memory,
// is refused by any ordinary machine, and goes on with an empty value. Under
// the address sanitizer such a request would succeed and be reported instead;
// refusing requests above a gigabyte, as a machine would, keeps to what the
// program meets. Too much memory actually in use is still reported.
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFolder scratch;
    const std::filesystem::path file = scratch.nextFile();
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        const QSettings settings(QString::fromStdString(file.string()), QSettings::NativeFormat);
        const analytics::StoredDefaults stored = analytics::readStoredDefaults(settings);
        checkLogForm(stored.userProperties);
        checkLogForm(stored.defaultParameters);
    }
    std::filesystem::remove(file);
    return 0;
}
