#include "tests/support/fake_viewers.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace kradin::test {

namespace fs = std::filesystem;

namespace {

std::optional<std::vector<std::string>> ReadRecord(const fs::path& record,
                                                   std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    // The script writes its record aside and renames it, so a record seen is whole.
    while (!fs::exists(record)) {
        if (std::chrono::steady_clock::now() > until) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

FakeViewers::FakeViewers(const std::vector<std::string>& programs) {
    const fs::path record = folder_ / "record";
    for (const std::string& program : programs) {
        const fs::path script = folder_ / program;
        // Absolute paths only: PATH names nothing but this folder.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' '" << program << "' \"$@\" > '"
                              << record.string() << ".new'\n/bin/mv '" << record.string()
                              << ".new' '" << record.string() << "'\n";
        fs::permissions(script, fs::perms::owner_all);
    }
    if (const char* path = std::getenv("PATH")) {
        oldPath_ = path;
    }
    // Only the fakes: a viewer of the machine's own is never started by a test.
    setenv("PATH", folder_.path().c_str(), 1);
}

FakeViewers::~FakeViewers() {
    if (oldPath_) {
        setenv("PATH", oldPath_->c_str(), 1);
    } else {
        unsetenv("PATH");
    }
}

std::optional<std::vector<std::string>> FakeViewers::WaitForRecord() const {
    return ReadRecord(folder_ / "record", std::chrono::seconds(10));
}

bool FakeViewers::Recorded() const {
    return fs::exists(folder_ / "record");
}

std::optional<std::vector<std::string>> FakeViewers::RecordNow() const {
    return ReadRecord(folder_ / "record", std::chrono::milliseconds(300));
}

} // namespace kradin::test
