// Runs a fuzz target over the files of its corpus without libFuzzer, so that
// every test run replays the corpus: replay_TARGET FILE_OR_FOLDER...
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, std::size_t size);

int main(int argc, char **argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg(argv[i]);
        if (fs::is_directory(arg)) {
            for (const auto &e : fs::recursive_directory_iterator(arg))
                if (e.is_regular_file())
                    inputs.push_back(e.path());
        } else {
            inputs.push_back(arg);
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }
    for (const fs::path &p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Every prefix that ends at a block boundary too: cut files are what
        // an interrupted copy leaves.
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        for (std::size_t cut = 256; cut < bytes.size(); cut *= 2)
            LLVMFuzzerTestOneInput(bytes.data(), cut);
    }
    std::printf("replay: %zu inputs\n", inputs.size());
    return 0;
}
