#pragma once

#include "platform/image/image.h"

#include <wx/string.h>

#include <functional>
#include <optional>

class wxWindow;

namespace kradin {

inline constexpr const char* editorCaption = "KradinEditor";

enum class MessageIcon { None, Error, Warning };

// Every message of the editor goes through here: a modal box captioned with the program's name
// and an OK button. Tests put their own function in place, so that nothing blocks.
using MessageFunction =
    std::function<void(wxWindow* parent, const wxString& text, MessageIcon icon)>;
void ShowEditorMessage(wxWindow* parent, const wxString& text, MessageIcon icon);
// Returns the function it replaces.
MessageFunction SetMessageFunction(MessageFunction function);

// The desktop's file dialogs: the chosen path, or nothing when the user cancels. Open asks for a
// file to read, Save for a name to write; neither asks before an existing file is replaced.
enum class FileDialogKind { Open, Save };
using FileChooser = std::function<std::optional<wxString>(wxWindow* parent, FileDialogKind kind,
                                                          const wxString& wildcard)>;
std::optional<wxString> ChooseFile(wxWindow* parent, FileDialogKind kind, const wxString& wildcard);
// Returns the chooser it replaces.
FileChooser SetFileChooser(FileChooser chooser);

inline constexpr const char* puzzleFileWildcard =
    "Kradin Puzzle Files (*.kdp)|*.kdp|All Files (*.*)|*.*";
inline constexpr const char* imageFileWildcard =
    "Image Files (*.bmp;*.gif;*.jpg;*.png)|*.bmp;*.gif;*.jpg;*.png|All Files (*.*)|*.*";
// The filter of the picture dialog for the formats the editor reads.
const char* ImageFileWildcard(PictureFormats formats);

} // namespace kradin
