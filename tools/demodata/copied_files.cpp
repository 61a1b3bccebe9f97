/*
 * Copies every regular file under a source folder into the demo folder at its path relative to the
 * source, reading each file whole in binary. The files are put in sorted path order, so the demo
 * folder receives them in the same order on every run.
 */
#include "tools/demodata/copied_files.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "tools/demodata/demo_folder.h"

namespace fs = std::filesystem;

namespace demodata {

void CopyTree(const fs::path& source, DemoFolder& folder) {
    std::error_code error;
    if (!fs::is_directory(source, error)) throw std::runtime_error("cannot read " + source.string() + ": not a folder");
    std::vector<fs::path> files;
    // The error_code overloads end the walk at the first failure, which the next line reports with
    // its message.
    for (fs::recursive_directory_iterator it(source, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file()) files.push_back(it->path());
    if (error) throw std::runtime_error("cannot read " + source.string() + ": " + error.message());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Reading to the end sets fail together with eof, so only a read that stopped before the
        // end throws.
        if (!in && !in.eof()) throw std::runtime_error("cannot read " + file.string());
        // generic_string gives forward slashes on every platform.
        folder.Put(fs::relative(file, source).generic_string(), bytes);
    }
}

}  // namespace demodata
