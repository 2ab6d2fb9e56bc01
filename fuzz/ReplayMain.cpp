// Without libFuzzer: runs a harness over the files it is given (and the files in the
// directories it is given), so that a build with any compiler replays the checked-in corpus.
#include <dirent.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Collects input paths from the arguments, then calls the harness entry point once per file with
// the file's whole contents. Directories are expanded recursively into files before the first
// call. Exit status 1 means initialization failed or nothing was found; a harness reports a failed
// check by ending the process itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Weak, so a harness without an initializer still links: the address is then null and main skips
// the call.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

void AddInputs(const std::string& path, std::vector<std::string>* inputs) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return;
    if (!S_ISDIR(status.st_mode)) {
        inputs->push_back(path);
        return;
    }
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr) return;
    std::vector<std::string> names;
    while (dirent* entry = readdir(directory)) {
        // Skipping dot names also drops "." and "..", which would otherwise make the recursion
        // endless.
        if (entry->d_name[0] != '.') names.push_back(path + "/" + entry->d_name);
    }
    closedir(directory);
    // readdir gives no fixed order; sorting keeps replays repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) AddInputs(name, inputs);
}

}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize != nullptr && LLVMFuzzerInitialize(&argc, &argv) != 0) return 1;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; i++) AddInputs(argv[i], &inputs);
    if (inputs.empty()) {
        fprintf(stderr, "%s: no inputs\n", argv[0]);
        return 1;
    }
    for (const std::string& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        // The extra parentheses stop this from parsing as a function declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    fprintf(stderr, "%s: %zu inputs\n", argv[0], inputs.size());
    return 0;
}
