/*
 * Replays a fuzz target's seeds without libFuzzer, so that the ordinary test
 * run checks them with whatever compiler and sanitizers it builds with. Every
 * file named on the command line, and every file inside a folder named there,
 * goes once through LLVMFuzzerTestOneInput in a buffer of exactly its size,
 * after LLVMFuzzerInitialize where the target has one. A broken invariant
 * aborts, as it would under the fuzzer; finding no seed at all fails too.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);
// Not every target needs one.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> seedFiles(int argc, char **argv)
{
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path given(argv[i]);
        std::error_code error;
        if (fs::is_directory(given, error)) {
            std::vector<fs::path> inside;
            for (const fs::directory_entry &entry : fs::directory_iterator(given))
                if (entry.is_regular_file())
                    inside.push_back(entry.path());
            // The same order on every run, whatever the folder's own order.
            std::sort(inside.begin(), inside.end());
            files.insert(files.end(), inside.begin(), inside.end());
        } else {
            files.push_back(given);
        }
    }
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    const std::vector<fs::path> files = seedFiles(argc, argv);
    if (files.empty()) {
        std::fprintf(stderr, "no seeds to replay\n");
        return 1;
    }
    for (const fs::path &file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        // A buffer of the input's own size, so that the sanitizers see any read past its end.
        const std::size_t size = bytes.size();
        const auto data = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(size, 1));
        std::copy(bytes.begin(), bytes.end(), data.get());
        // Named before it runs: a seed that breaks the target aborts the program.
        std::printf("%s\n", file.filename().c_str());
        std::fflush(stdout);
        LLVMFuzzerTestOneInput(data.get(), size);
    }
    std::printf("replayed %zu seeds\n", files.size());
    return 0;
}
