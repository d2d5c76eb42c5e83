#include "formats/file_io.h"

#include "tests/support/failing_write_steps.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace kradin {
namespace {

using test::FailingWriteSteps;
using test::WriteFault;
using test::WriteStep;

// What a write gave: nothing when it succeeded, else the kind of its failure.
std::optional<WriteFileError> KindOf(const Outcome<WriteFileError>& written) {
    return written ? std::nullopt : std::optional(written.kind());
}
using Bytes = std::vector<std::uint8_t>;

constexpr WriteStep everyStep[] = {
    WriteStep::OpenInPlace, WriteStep::CreateTemporary, WriteStep::Write,
    WriteStep::ShortWrite,  WriteStep::SetMode,         WriteStep::Sync,
    WriteStep::Close,       WriteStep::Rename,          WriteStep::SyncFolder};
constexpr int everyError[] = {ENOSPC, EIO, EACCES};

// Larger than a few write chunks, so that each write of it can fail in turn.
const Bytes newBytes(5 * FailingWriteSteps::writeChunk + 7, 'n');
// Differs from the new content in both length and bytes, so a partly replaced file cannot pass for
// either.
const Bytes oldBytes(3 * FailingWriteSteps::writeChunk, 'o');

// The steps that open a file; a failure there has to be reported as CannotOpen, while later ones
// may give any error.
bool FailsToOpen(WriteStep step) {
    return step == WriteStep::OpenInPlace || step == WriteStep::CreateTemporary;
}

// A new file is never opened where it goes, so that no write leaves a file where none was.
bool IsTaken(WriteStep step, bool hadFile) {
    return hadFile || step != WriteStep::OpenInPlace;
}

// Every step, every error, every occurrence of the step a write takes: the old file (or no
// file) stays byte for byte and nothing else is left in the folder. A failed flush of the folder
// comes after the rename, and the new content stands.
TEST(WriteFileReplacing, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
    for (const bool hadFile : {true, false}) {
        for (const WriteStep step : everyStep) {
            for (const int error : everyError) {
                for (int occurrence = 0;; ++occurrence) {
                    SCOPED_TRACE(std::string(test::WriteStepName(step)) + " #" +
                                 std::to_string(occurrence) + ", " + std::strerror(error) +
                                 (hadFile ? ", over a file" : ", a new file"));
                    test::ScratchFolder folder;
                    const auto path = folder / "scores.kds";
                    if (hadFile) {
                        test::WriteBytes(path, oldBytes);
                    }
                    FailingWriteSteps steps(WriteFault{step, error, occurrence});
                    const Outcome<WriteFileError> result =
                        WriteFileReplacing(path, newBytes.data(), newBytes.size());
                    if (!steps.injected()) {
                        EXPECT_TRUE(result);
                        EXPECT_EQ(occurrence > 0, IsTaken(step, hadFile))
                            << "the step is taken at least once, when it is taken";
                        break;
                    }
                    if (step == WriteStep::SyncFolder) {
                        EXPECT_TRUE(result);
                    } else if (FailsToOpen(step)) {
                        EXPECT_EQ(KindOf(result), WriteFileError::CannotOpen);
                    } else {
                        EXPECT_FALSE(result);
                    }
                    if (step == WriteStep::SyncFolder) {
                        EXPECT_EQ(test::ReadBytes(path), newBytes);
                    } else if (hadFile) {
                        EXPECT_EQ(test::ReadBytes(path), oldBytes);
                    }
                    const bool fileLeft = hadFile || step == WriteStep::SyncFolder;
                    EXPECT_EQ(folder.Entries(), fileLeft ? std::vector<std::string>{"scores.kds"}
                                                         : std::vector<std::string>{});
                }
            }
        }
    }
}

// The new file reaches the disk before it takes the old one's place, and the rename reaches it
// after.
TEST(WriteFileReplacing, FlushesTheFileBeforeTheRenameAndTheFolderAfter) {
    test::ScratchFolder folder;
    const auto path = folder / "config.ini";
    test::WriteBytes(path, oldBytes);
    FailingWriteSteps steps;
    ASSERT_TRUE(WriteFileReplacing(path, newBytes.data(), newBytes.size()));
    EXPECT_EQ(test::ReadBytes(path), newBytes);

    std::vector<WriteStep> expected = {WriteStep::OpenInPlace, WriteStep::Close,
                                       WriteStep::CreateTemporary};
    expected.insert(expected.end(), 6, WriteStep::Write);
    expected.insert(expected.end(), {WriteStep::SetMode, WriteStep::Sync, WriteStep::Close,
                                     WriteStep::Rename, WriteStep::SyncFolder});
    EXPECT_EQ(steps.taken(), expected);
}

// A write killed at any step leaves the old file as it was, or no file where there was none; the
// next write of the file removes the hidden file the killed one left.
TEST(WriteFileReplacing, AWriteKilledAtAnyStepIsClearedUpByTheNextOne) {
    const Bytes laterBytes(2 * FailingWriteSteps::writeChunk, 'l');
    for (const bool hadFile : {true, false}) {
        for (const WriteStep step : everyStep) {
            for (int occurrence = 0;; ++occurrence) {
                SCOPED_TRACE(std::string(test::WriteStepName(step)) + " #" +
                             std::to_string(occurrence) +
                             (hadFile ? ", over a file" : ", a new file"));
                test::ScratchFolder folder;
                const auto path = folder / "scores.kds";
                if (hadFile) {
                    test::WriteBytes(path, oldBytes);
                }
                if (!test::KilledAt(WriteFault{step, 0, occurrence}, [&] {
                        static_cast<void>(
                            WriteFileReplacing(path, newBytes.data(), newBytes.size()));
                    })) {
                    EXPECT_EQ(occurrence > 0, IsTaken(step, hadFile));
                    break;
                }
                if (step == WriteStep::SyncFolder) {
                    EXPECT_EQ(test::ReadBytes(path), newBytes);
                } else if (hadFile) {
                    EXPECT_EQ(test::ReadBytes(path), oldBytes);
                } else {
                    EXPECT_FALSE(std::filesystem::exists(path));
                }
                ASSERT_TRUE(WriteFileReplacing(path, laterBytes.data(), laterBytes.size()));
                EXPECT_EQ(test::ReadBytes(path), laterBytes);
                EXPECT_EQ(folder.Entries(), std::vector<std::string>{"scores.kds"});
            }
        }
    }
}

// Only the hidden files of killed writes of the same file go: not those of a write that still
// runs, of another file, of another user's pattern, nor links.
TEST(WriteFileReplacing, RemovesNoHiddenFileButTheLeftoversOfItsOwnWrites) {
    test::ScratchFolder folder;
    const auto path = folder / "scores.kds";
    const std::vector<std::string> leftovers = {".scores.kds.kradin-Ab12Cd",
                                                ".scores.kds.kradin-000000"};
    const std::vector<std::string> kept = {
        ".scores.kds.kradin-Ab12C",   ".scores.kds.kradin-Ab12Cde", ".scores.kds.kradin-Ab_2Cd",
        ".scores.kds.kradin-Ab12Cd~", ".config.ini.kradin-Ab12Cd",  "scores.kds.kradin-Ab12Cd",
        ".scores.kds.Ab12Cd",         ".scores.kds.kradin-Running"};
    for (const auto& name : leftovers) {
        test::WriteBytes(folder / name, oldBytes);
    }
    for (const auto& name : kept) {
        test::WriteBytes(folder / name, oldBytes);
    }
    // A write that still runs holds a lock on its own.
    const int running = ::open((folder / ".scores.kds.kradin-Running").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    std::filesystem::create_symlink(folder / "scores.kds.kradin-Ab12Cd",
                                    folder / ".scores.kds.kradin-Linked");

    ASSERT_TRUE(WriteFileReplacing(path, newBytes.data(), newBytes.size()));
    ::close(running);
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {".scores.kds.kradin-Linked", "scores.kds"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Entries(), expected);
    for (const auto& name : kept) {
        EXPECT_EQ(test::ReadBytes(folder / name), oldBytes) << name;
    }
}

// The hidden entries anywhere under a folder.
std::vector<std::string> HiddenEntries(const std::filesystem::path& root) {
    std::vector<std::string> hidden;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().filename().string().starts_with(".")) {
            hidden.push_back(entry.path().lexically_relative(root).string());
        }
    }
    return hidden;
}

// A symbolic link stays a link: the file at the end of its chain is replaced, with the new file
// made beside that one; a link that names no file yet makes it.
TEST(WriteFileReplacing, WritesTheFileALinkNames) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // link, what it holds
        std::string target;                                     // the file written
        bool hadFile;
    };
    const std::vector<Case> cases = {
        {"a link beside the file", {{"scores.kds", "real.kds"}}, "real.kds", true},
        {"a chain of links",
         {{"scores.kds", "middle.kds"}, {"middle.kds", "other/real.kds"}},
         "other/real.kds",
         true},
        {"a link into another folder",
         {{"here/scores.kds", "../other/real.kds"}},
         "other/real.kds",
         true},
        {"an absolute link", {{"scores.kds", ""}}, "other/real.kds", true},
        {"a dangling link", {{"scores.kds", "other/missing.kds"}}, "other/missing.kds", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ScratchFolder folder;
        std::filesystem::create_directories(folder / "here");
        std::filesystem::create_directories(folder / "other");
        const auto target = folder / c.target;
        if (c.hadFile) {
            test::WriteBytes(target, oldBytes);
            std::filesystem::permissions(target, std::filesystem::perms(0640));
        }
        for (const auto& [link, holds] : c.links) {
            std::filesystem::create_symlink(holds.empty() ? target : std::filesystem::path(holds),
                                            folder / link);
        }
        const auto path = folder / c.links.front().first;
        ASSERT_TRUE(WriteFileReplacing(path, newBytes.data(), newBytes.size()));
        EXPECT_TRUE(std::filesystem::is_symlink(path));
        EXPECT_EQ(test::ReadBytes(target), newBytes);
        if (c.hadFile) {
            EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
        }
        EXPECT_EQ(HiddenEntries(folder.path()), std::vector<std::string>{});
    }

    test::ScratchFolder folder;
    std::filesystem::create_symlink("loop-b", folder / "loop-a");
    std::filesystem::create_symlink("loop-a", folder / "loop-b");
    EXPECT_EQ(KindOf(WriteFileReplacing(folder / "loop-a", newBytes.data(), newBytes.size())),
              WriteFileError::CannotOpen);
    EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"loop-a", "loop-b"}));
}

// What a folder written with WriteFolderFiles starts as.
enum class FolderState { Missing, Empty, OnlyOurs, WithOthers };

const char* StateName(FolderState state) {
    static constexpr const char* names[] = {"no folder", "an empty folder", "a folder of the files",
                                            "a folder with others"};
    return names[static_cast<int>(state)];
}

const std::vector<std::string> folderNames = {"front.png", "right.png", "back.png"};

// The content of one version of file `index`: each file's own, so that a swap shows.
Bytes FileVersion(char letter, std::size_t index) {
    Bytes bytes(2 * FailingWriteSteps::writeChunk + index, static_cast<std::uint8_t>(letter));
    return bytes;
}

struct FolderFixture {
    test::ScratchFolder scratch;
    std::filesystem::path folder = scratch / "out";
    FolderState state;

    explicit FolderFixture(FolderState start) : state(start) {
        if (state == FolderState::Missing) {
            return;
        }
        std::filesystem::create_directory(folder);
        if (state == FolderState::Empty) {
            return;
        }
        // Two of the three files are there; the third is new.
        test::WriteBytes(folder / folderNames[0], FileVersion('o', 0));
        test::WriteBytes(folder / folderNames[1], FileVersion('o', 1));
        if (state == FolderState::WithOthers) {
            test::WriteBytes(folder / "notes.txt", {'k', 'e', 'e', 'p'});
        }
    }

    Outcome<WriteFileError> Write(char letter) const {
        std::vector<Bytes> contents;
        for (std::size_t i = 0; i < folderNames.size(); ++i) {
            contents.push_back(FileVersion(letter, i));
        }
        std::vector<FolderFile> files;
        for (std::size_t i = 0; i < folderNames.size(); ++i) {
            files.push_back({folderNames[i], contents[i]});
        }
        std::size_t failed = 0;
        return WriteFolderFiles(folder, files, failed);
    }

    // The one version every file is at: 'o' for as it was (a file that was not there still
    // missing), else the letter of the write; '?' for a mix.
    char Version() const {
        if (!std::filesystem::exists(folder)) {
            return state == FolderState::Missing ? 'o' : '?';
        }
        std::string versions;
        for (std::size_t i = 0; i < folderNames.size(); ++i) {
            const auto path = folder / folderNames[i];
            const bool hadIt =
                (state == FolderState::OnlyOurs || state == FolderState::WithOthers) && i < 2;
            if (!std::filesystem::exists(path)) {
                versions += hadIt ? '?' : 'o';
                continue;
            }
            const Bytes bytes = test::ReadBytes(path);
            const char letter = bytes.empty() ? '?' : static_cast<char>(bytes[0]);
            versions += (letter == 'o' && !hadIt) || bytes != FileVersion(letter, i) ? '?' : letter;
        }
        return versions.find_first_not_of(versions[0]) == std::string::npos ? versions[0] : '?';
    }

    // Exactly what the folders hold once every file is at one version, with no leftover.
    void ExpectClean(char letter) const {
        EXPECT_EQ(Version(), letter);
        EXPECT_EQ(scratch.Entries(), letter == 'o' && state == FolderState::Missing
                                         ? std::vector<std::string>{}
                                         : std::vector<std::string>{"out"});
        if (!std::filesystem::exists(folder)) {
            return;
        }
        std::vector<std::string> expected;
        if (letter != 'o') {
            expected = folderNames;
        } else if (state != FolderState::Missing && state != FolderState::Empty) {
            expected = {folderNames[0], folderNames[1]};
        }
        if (state == FolderState::WithOthers) {
            expected.push_back("notes.txt");
            EXPECT_EQ(test::ReadBytes(folder / "notes.txt"), (Bytes{'k', 'e', 'e', 'p'}));
        }
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> entries;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            entries.push_back(entry.path().filename().string());
        }
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, expected);
    }
};

constexpr FolderState everyState[] = {FolderState::Missing, FolderState::Empty,
                                      FolderState::OnlyOurs, FolderState::WithOthers};
constexpr WriteStep everyFolderStep[] = {
    WriteStep::OpenInPlace, WriteStep::CreateTemporary, WriteStep::MakeFolder,
    WriteStep::Write,       WriteStep::ShortWrite,      WriteStep::SetMode,
    WriteStep::Sync,        WriteStep::Close,           WriteStep::Rename,
    WriteStep::Exchange,    WriteStep::Remove,          WriteStep::SyncFolder};

// Every step, every error (EINVAL as from a file system that cannot swap two folders), every
// occurrence, from every start: the files are all new when the write succeeds, all as they were
// when it fails, and nothing is left beside them but what a failed removal leaves, which the
// next write clears.
TEST(WriteFolderFiles, AFailureAtAnyStepLeavesEveryFileOldOrEveryFileNew) {
    for (const FolderState state : everyState) {
        for (const WriteStep step : everyFolderStep) {
            for (const int error : {ENOSPC, EIO, EINVAL}) {
                for (int occurrence = 0;; ++occurrence) {
                    SCOPED_TRACE(std::string(test::WriteStepName(step)) + " #" +
                                 std::to_string(occurrence) + ", " + std::strerror(error) +
                                 ", into " + StateName(state));
                    const FolderFixture fixture(state);
                    Outcome<WriteFileError> result = Done{};
                    bool injected = false;
                    {
                        FailingWriteSteps steps(WriteFault{step, error, occurrence});
                        result = fixture.Write('n');
                        injected = steps.injected();
                    }
                    if (!injected) {
                        EXPECT_TRUE(result);
                        fixture.ExpectClean('n');
                        break;
                    }
                    const char expected = result ? 'n' : 'o';
                    if (step == WriteStep::Remove) {
                        EXPECT_EQ(fixture.Version(), expected);
                    } else {
                        fixture.ExpectClean(expected);
                    }
                    ASSERT_TRUE(fixture.Write('l'));
                    fixture.ExpectClean('l');
                }
            }
        }
    }
}

// A write killed at any step: a missing folder or one of nothing but these files is never seen
// mixed; one with other things in it may be until the next write, which finishes the move before
// anything else (here the rest of it is refused), and clears up what the killed one left.
TEST(WriteFolderFiles, AWriteKilledAtAnyStepIsFinishedOrUndoneByTheNextOne) {
    for (const FolderState state : everyState) {
        for (const WriteStep step : everyFolderStep) {
            for (int occurrence = 0;; ++occurrence) {
                SCOPED_TRACE(std::string(test::WriteStepName(step)) + " #" +
                             std::to_string(occurrence) + ", into " + StateName(state));
                const FolderFixture fixture(state);
                if (!test::KilledAt(WriteFault{step, 0, occurrence},
                                    [&] { static_cast<void>(fixture.Write('n')); })) {
                    break;
                }
                if (state != FolderState::WithOthers) {
                    EXPECT_NE(fixture.Version(), '?');
                }
                {
                    FailingWriteSteps refusing(WriteFault{WriteStep::MakeFolder, ENOSPC, 0});
                    const Outcome<WriteFileError> result = fixture.Write('r');
                    EXPECT_NE(fixture.Version(), '?')
                        << "after a write that gave " << (result ? "success" : result.message());
                }
                ASSERT_TRUE(fixture.Write('l'));
                fixture.ExpectClean('l');
            }
        }
    }
}

// Files written into a folder keep their old modes and the folder its own; a new folder and new
// files get what the creation mask gives.
TEST(WriteFolderFiles, KeepsTheModesOfTheFolderAndItsFiles) {
    for (const FolderState state : everyState) {
        SCOPED_TRACE(StateName(state));
        const FolderFixture fixture(state);
        if (state != FolderState::Missing) {
            std::filesystem::permissions(fixture.folder, std::filesystem::perms(0750));
        }
        if (state == FolderState::OnlyOurs || state == FolderState::WithOthers) {
            std::filesystem::permissions(fixture.folder / folderNames[0],
                                         std::filesystem::perms(0600));
        }
        const mode_t mask = ::umask(022);
        ASSERT_TRUE(fixture.Write('n'));
        ::umask(mask);
        const auto modeOf = [](const std::filesystem::path& path) {
            return static_cast<int>(std::filesystem::status(path).permissions());
        };
        EXPECT_EQ(modeOf(fixture.folder), state == FolderState::Missing ? 0755 : 0750);
        EXPECT_EQ(modeOf(fixture.folder / folderNames[0]),
                  state == FolderState::OnlyOurs || state == FolderState::WithOthers ? 0600 : 0644);
        EXPECT_EQ(modeOf(fixture.folder / folderNames[2]), 0644);
    }
}

} // namespace
} // namespace kradin
