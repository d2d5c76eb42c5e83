#include "editor/clipboard_picture.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace kradin {
namespace {

// Every desktop program that copies an image offers it as PNG, whatever else it offers; a browser
// that copies a web picture may offer its own format beside. The bytes are decoded as an image
// file's are.
constexpr const char* modernImageTypes[] = {"image/webp", "image/tiff", "image/heic", "image/avif"};

std::optional<ClipboardPicture> ImageOfType(const char* type) {
    const wxDataFormat format{wxString(type)};
    if (!wxTheClipboard->IsSupported(format)) {
        return std::nullopt;
    }
    wxCustomDataObject data(format);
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

std::optional<ClipboardPicture> ReadClipboardPicture(PictureFormats formats) {
    const wxClipboardLocker locker;
    if (!locker) {
        return std::nullopt;
    }
    if (auto image = ImageOfType("image/png")) {
        return image;
    }
    if (formats == PictureFormats::Modern) {
        for (const char* type : modernImageTypes) {
            if (auto image = ImageOfType(type)) {
                return image;
            }
        }
    }
    return CopiedFile();
}

} // namespace kradin
