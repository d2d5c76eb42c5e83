/*
 * Checks that replacing a file either succeeds or leaves the old one as it was, by making single
 * steps of the write fail. FailingWriteSteps stands in for the duration of a test: it injects one
 * chosen error at one chosen occurrence of a step, and records the steps taken. The tests then
 * look at the returned error, the file's bytes and the folder's entries, for one file and for
 * several written together.
 */
#include "formats/file_io.h"

#include "tests/support/failing_write_steps.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace kradin {
namespace {

using test::FailingWriteSteps;
using test::WriteFault;
using test::WriteStep;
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

// Every step, every error, every occurrence of the step a write takes: the old file (or no
// file) stays byte for byte and nothing else is left in the folder. A failed flush of the folder
// comes after the rename, and the new content stands.
TEST(WriteFileReplacing, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
    for (const bool hadFile : {true, false}) {
        for (const WriteStep step : everyStep) {
            for (const int error : everyError) {
                // Has no fixed end, because the number of times a step is taken differs. Write is
                // taken six times for newBytes, so occurrences 0 to 5 fail in turn; with 6 the
                // fault is never reached, the write succeeds and the loop stops.
                for (int occurrence = 0;; ++occurrence) {
                    SCOPED_TRACE(std::string(test::WriteStepName(step)) + " #" +
                                 std::to_string(occurrence) + ", " + std::strerror(error) +
                                 (hadFile ? ", over a file" : ", a new file"));
                    test::ScratchFolder folder;
                    const auto path = folder / "scores.kds";
                    if (hadFile) {
                        test::WriteBytes(path, oldBytes);
                    }
                    // Set up after the old file is in place, so that the fault falls on the write
                    // under test.
                    FailingWriteSteps steps(WriteFault{step, error, occurrence});
                    const WriteFileError result =
                        WriteFileReplacing(path, newBytes.data(), newBytes.size());
                    if (!steps.injected()) {
                        EXPECT_EQ(result, WriteFileError::None);
                        // If the very first round injected nothing, the step was never taken and
                        // its failure would have gone untested.
                        EXPECT_GT(occurrence, 0) << "the step is taken at least once";
                        break;
                    }
                    if (step == WriteStep::SyncFolder) {
                        // The rename is already done by now, so a failed folder flush is still
                        // reported as success.
                        EXPECT_EQ(result, WriteFileError::None);
                    } else if (FailsToOpen(step)) {
                        EXPECT_EQ(result, WriteFileError::CannotOpen);
                    } else {
                        EXPECT_NE(result, WriteFileError::None);
                    }
                    if (step == WriteStep::SyncFolder) {
                        EXPECT_EQ(test::ReadBytes(path), newBytes);
                    } else if (hadFile) {
                        EXPECT_EQ(test::ReadBytes(path), oldBytes);
                    }
                    const bool fileLeft = hadFile || step == WriteStep::SyncFolder;
                    // Where there was no file before, a failure has to leave the folder empty,
                    // without a partial file or a temporary.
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
    // Without a fault it only records the steps.
    FailingWriteSteps steps;
    ASSERT_EQ(WriteFileReplacing(path, newBytes.data(), newBytes.size()), WriteFileError::None);
    EXPECT_EQ(test::ReadBytes(path), newBytes);

    // The existing file is opened and closed again before the temporary is created, so Close
    // appears twice in the sequence.
    std::vector<WriteStep> expected = {WriteStep::OpenInPlace, WriteStep::Close,
                                       WriteStep::CreateTemporary};
    // Five full chunks and one of the remaining 7 bytes.
    expected.insert(expected.end(), 6, WriteStep::Write);
    expected.insert(expected.end(), {WriteStep::SetMode, WriteStep::Sync, WriteStep::Close,
                                     WriteStep::Rename, WriteStep::SyncFolder});
    EXPECT_EQ(steps.taken(), expected);
}

// Several files go in together or not at all, whichever file's step fails.
TEST(WriteFilesReplacing, AFailureInAnyFileKeepsThemAll) {
    for (const WriteStep step : {WriteStep::CreateTemporary, WriteStep::Sync, WriteStep::Rename}) {
        // Each file takes these steps once, so occurrence 0 falls on front.png and occurrence 1 on
        // right.png.
        for (const int occurrence : {0, 1}) {
            SCOPED_TRACE(std::string(test::WriteStepName(step)) + " #" +
                         std::to_string(occurrence));
            test::ScratchFolder folder;
            test::WriteBytes(folder / "front.png", oldBytes);
            const std::vector<FileWrite> files = {{folder / "front.png", newBytes},
                                                  {folder / "right.png", newBytes}};
            // 99 is the index of neither file, so the call has to set it.
            std::size_t failed = 99;
            FailingWriteSteps steps(WriteFault{step, ENOSPC, occurrence});
            EXPECT_NE(WriteFilesReplacing(files, failed), WriteFileError::None);
            EXPECT_EQ(failed, static_cast<std::size_t>(occurrence));
            if (step != WriteStep::Rename || occurrence == 0) {
                EXPECT_EQ(test::ReadBytes(folder / "front.png"), oldBytes);
                // right.png did not exist before, so neither it nor a temporary may be there now.
                EXPECT_EQ(folder.Entries(), std::vector<std::string>{"front.png"});
            }
        }
    }
}

} // namespace
} // namespace kradin
