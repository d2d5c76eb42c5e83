#include "editor/clipboard_picture.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace kradin {
namespace {

// Every desktop program that copies an image offers it as PNG, whatever else it offers; the
// bytes are decoded as an image file's are.
std::optional<ClipboardPicture> PngImage() {
    const wxDataFormat png(wxString("image/png"));
    if (!wxTheClipboard->IsSupported(png)) {
        return std::nullopt;
    }
    wxCustomDataObject data(png);
    if (!wxTheClipboard->GetData(data) || data.GetSize() == 0) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data.GetData());
    return std::vector<std::uint8_t>(bytes, bytes + data.GetSize());
}

std::optional<ClipboardPicture> CopiedFile() {
    if (!wxTheClipboard->IsSupported(wxDF_FILENAME)) {
        return std::nullopt;
    }
    wxFileDataObject files;
    if (!wxTheClipboard->GetData(files) || files.GetFilenames().empty()) {
        return std::nullopt;
    }
    return files.GetFilenames().front();
}

} // namespace

std::optional<ClipboardPicture> ReadClipboardPicture() {
    const wxClipboardLocker locker;
    if (!locker) {
        return std::nullopt;
    }
    if (auto image = PngImage()) {
        return image;
    }
    return CopiedFile();
}

} // namespace kradin
