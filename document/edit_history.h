#pragma once

#include "document/puzzle_document.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace kradin {

// Undo and redo of the changes an author makes to a puzzle. A step holds the values its change
// replaced: the header values, the placements and only the pictures of the sides it changed.
// Undoing swaps them with the document's, and the step then holds what redo puts back, so no
// picture is ever copied: each exists once, in the document or in one step. `Note` is what the
// caller keeps beside the document (where each picture came from), swapped along with it.
//
// The history holds the latest 100 steps; while the pictures only it holds pass 1 GiB, the
// oldest steps go, the latest always kept. That is at least 50 steps whenever the pictures
// replaced are up to 20 MiB (5 megapixels) each; a side's fitted picture is at most 4 MiB.
template <typename Note> class EditHistory {
public:
    static constexpr std::size_t maxSteps = 100;
    static constexpr std::size_t defaultHeldBytes = std::size_t{1} << 30u;

    explicit EditHistory(std::size_t maxHeldBytes = defaultHeldBytes)
        : maxHeldBytes_(maxHeldBytes) {}

    // The pictures a change takes away, each with its side.
    using Replaced = std::vector<std::pair<PuzzleSide, std::optional<Picture>>>;

    // Before a change to `document` (or, for pictures, once they are taken out of it): its
    // header values and placements as they are now go into a new step with the pictures the
    // change replaces, moved in. Redo is lost.
    void Record(const PuzzleDocument& document, Replaced replaced, Note note) {
        Step step;
        step.info = document.info;
        step.placements = document.placements;
        step.note = std::move(note);
        step.pictures = std::move(replaced);
        step.revision = ++lastRevision_;
        redo_.clear();
        undo_.push_back(std::move(step));
        Trim();
    }

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    // Takes the document back one step (or forward, undone): the sides whose pictures changed,
    // or nothing when there is no step to take.
    std::optional<std::vector<PuzzleSide>> Undo(PuzzleDocument& document, Note& note) {
        return Move(undo_, redo_, document, note);
    }
    std::optional<std::vector<PuzzleSide>> Redo(PuzzleDocument& document, Note& note) {
        return Move(redo_, undo_, document, note);
    }

    // A new or opened puzzle starts a history of its own, unchanged.
    void Clear() {
        undo_.clear();
        redo_.clear();
        base_ = ++lastRevision_;
        saved_ = base_;
    }
    // The puzzle as it is now is the one on disk.
    void MarkSaved() { saved_ = Revision(); }
    // Whether the puzzle differs from the one last opened or saved, undo and redo counted: back
    // at the saved state by undo, it is unchanged again.
    bool Changed() const { return Revision() != saved_; }

    std::size_t UndoSteps() const { return undo_.size(); }
    // The bytes of the pictures that only the history holds.
    std::size_t HeldBytes() const { return BytesOf(undo_) + BytesOf(redo_); }

private:
    struct Step {
        PuzzleInfo info;
        std::array<std::optional<PicturePlacement>, SideCount> placements;
        Replaced pictures;
        Note note{};
        // The state this step led to, while it is on the undo side.
        std::uint64_t revision = 0;
    };

    // The state the document is in: that of the latest step it went through.
    std::uint64_t Revision() const { return undo_.empty() ? base_ : undo_.back().revision; }

    std::optional<std::vector<PuzzleSide>> Move(std::deque<Step>& from, std::deque<Step>& to,
                                                PuzzleDocument& document, Note& note) {
        if (from.empty()) {
            return std::nullopt;
        }
        Step step = std::move(from.back());
        from.pop_back();
        // The identity is the latest save's, whichever state the puzzle goes back to.
        std::string keptId = document.info.puzzleId;
        std::swap(step.info, document.info);
        document.info.puzzleId = std::move(keptId);
        std::swap(step.placements, document.placements);
        std::swap(step.note, note);
        std::vector<PuzzleSide> sides;
        for (auto& [side, picture] : step.pictures) {
            std::swap(picture, document.pictures[static_cast<std::size_t>(side)]);
            sides.push_back(side);
        }
        // Its revision stays that of the state after it, where redo brings the puzzle back.
        to.push_back(std::move(step));
        return sides;
    }

    static std::size_t BytesOf(const std::deque<Step>& steps) {
        std::size_t bytes = 0;
        for (const Step& step : steps) {
            for (const auto& [side, picture] : step.pictures) {
                bytes += picture ? picture->pixels.size() : 0;
            }
        }
        return bytes;
    }

    void Trim() {
        while (undo_.size() > maxSteps || (undo_.size() > 1 && HeldBytes() > maxHeldBytes_)) {
            base_ = undo_.front().revision;
            undo_.pop_front();
        }
    }

    std::size_t maxHeldBytes_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    std::uint64_t lastRevision_ = 0;
    std::uint64_t base_ = 0;
    std::uint64_t saved_ = 0;
};

} // namespace kradin
