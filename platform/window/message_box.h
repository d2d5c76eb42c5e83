#pragma once

#include <functional>
#include <string>

namespace kradin {

enum class MessageBoxIcon { None, Error, Information };

// Shows a modal message box with an OK button. Every message box of the programs goes through
// here, so that tests can record what would have been shown instead of blocking.
void ShowMessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon);

using MessageBoxHandler =
    std::function<void(const std::string& text, const std::string& caption, MessageBoxIcon icon)>;

// Replaces the way message boxes are shown; an empty handler restores the real message box.
// Returns the handler that was in place.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace kradin
