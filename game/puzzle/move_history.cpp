/*
 * Keeps played slides as two stacks of actions. RecordSlide adds to the done stack, while TakeBack
 * and MakeAgain move whole actions between the stacks and return the slides for the caller to
 * carry out.
 */
#include "game/puzzle/move_history.h"

#include <algorithm>

namespace kradin {

SpaceSlide Reversed(SpaceSlide slide) {
    // Indexed by the SlideDirection values, so the order must follow that enum.
    static constexpr SlideDirection opposite[] = {
        SlideDirection::SpaceDown, SlideDirection::SpaceUp, SlideDirection::SpaceRight,
        SlideDirection::SpaceLeft};
    return {slide.side, opposite[static_cast<int>(slide.direction)]};
}

void MoveHistory::BeginAction() {
    actionOpen_ = true;
    actionStarted_ = false;
}

void MoveHistory::RecordSlide(SpaceSlide slide) {
    // The entry is made at the first slide, so an action without slides adds nothing and keeps the
    // undone actions.
    if (!actionOpen_ || !actionStarted_) {
        done_.emplace_back();
        undone_.clear();
        actionStarted_ = actionOpen_;
    }
    done_.back().push_back(slide);
}

void MoveHistory::EndAction() {
    actionOpen_ = false;
    actionStarted_ = false;
}

MoveHistory::Action MoveHistory::TakeBack() {
    if (done_.empty()) {
        return {};
    }
    Action slides = done_.back();
    undone_.push_back(std::move(done_.back()));
    done_.pop_back();
    // Up then Right is taken back as Left then Down.
    std::reverse(slides.begin(), slides.end());
    std::transform(slides.begin(), slides.end(), slides.begin(), Reversed);
    return slides;
}

MoveHistory::Action MoveHistory::MakeAgain() {
    if (undone_.empty()) {
        return {};
    }
    done_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return done_.back();
}

void MoveHistory::Clear() {
    done_.clear();
    undone_.clear();
    EndAction();
}

} // namespace kradin
