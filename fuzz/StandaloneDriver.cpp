// Runs a fuzz target without libFuzzer: each file named on the command line, or
// each file of each folder named there, goes to LLVMFuzzerTestOneInput once, in
// the order of its path. A crash or a failed check ends the program as it would
// end the fuzzer; no input at all fails too, so that a missing corpus is seen.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& argument) {
    if (!std::filesystem::is_directory(argument)) {
        return {argument};
    }
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argument)) {
        if (entry.is_regular_file()) {
            inputs.push_back(entry.path());
        }
    }
    std::ranges::sort(inputs);
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& path : inputsOf(argv[i])) {
            std::ifstream file(path, std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                return 1;
            }
            const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
            // A buffer of exactly the input's size, so that a sanitizer sees a read past it.
            const auto input = std::make_unique<std::uint8_t[]>(bytes.size());
            std::ranges::copy(bytes, input.get());
            std::fprintf(stderr, "%s\n", path.c_str());
            LLVMFuzzerTestOneInput(input.get(), bytes.size());
            ++count;
        }
    }
    std::fprintf(stderr, "ran %zu inputs\n", count);
    return count == 0 ? 1 : 0;
}
