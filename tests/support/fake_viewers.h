#pragma once

#include "tests/support/scratch_folder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kradin::test {

// Stand-ins for the guide's viewers (`yelp`, `xdg-open`): scripts in a scratch folder that PATH
// names alone while this lives, each writing its name and arguments, a line each, to a record.
class FakeViewers {
public:
    explicit FakeViewers(const std::vector<std::string>& programs);
    FakeViewers(const FakeViewers&) = delete;
    FakeViewers& operator=(const FakeViewers&) = delete;
    ~FakeViewers();

    const std::filesystem::path& folder() const { return folder_.path(); }

    // The lines a viewer recorded, once one has run (waiting a few seconds for it, since the
    // programs start viewers without waiting); nothing when none ran.
    std::optional<std::vector<std::string>> WaitForRecord() const;
    // Whether a viewer has run, at once: for a test that handles events while it waits.
    bool Recorded() const;
    // The same, waiting only briefly: for checking that no viewer was started.
    std::optional<std::vector<std::string>> RecordNow() const;

private:
    ScratchFolder folder_;
    std::optional<std::string> oldPath_;
};

} // namespace kradin::test
