#include "editor/preview_window.h"

#include "editor/editor_ids.h"
#include "game/puzzle/geometry.h"
#include "game/puzzle/view_orientation.h"
#include "game/render/display.h"
#include "game/render/puzzle_renderer.h"
#include "platform/gpu/device.h"
#include "platform/image/parallel_jobs.h"

#include <wx/dcclient.h>
#include <wx/glcanvas.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kradin {

namespace {

// The block the renderer keeps apart as the space. The preview shows it like every other block:
// its squares start opaque, as the space's pulse does.
constexpr std::int32_t shownSpace = 0;
constexpr int startSide = 400;

// What a side without a picture shows: black, as its button does.
Picture BlackPicture() {
    return {1, 1, false, {0, 0, 0, 255}};
}

// The game's context: OpenGL 3.3 core, double-buffered, with a depth buffer.
wxGLAttributes CanvasAttributes() {
    wxGLAttributes attributes;
    attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
    return attributes;
}

std::unique_ptr<wxGLContext> MakeContext(wxGLCanvas& canvas) {
    wxGLContextAttrs attributes;
    attributes.PlatformDefaults().CoreProfile().OGLVersion(3, 3).EndList();
    return std::make_unique<wxGLContext>(&canvas, nullptr, &attributes);
}

} // namespace

// The OpenGL canvas the box is drawn on. Everything on the GPU is made once the canvas can draw,
// at its first paint, and what changed since is brought over at each paint.
class PreviewCanvas : public wxGLCanvas {
public:
    explicit PreviewCanvas(wxWindow* parent)
        : wxGLCanvas(parent, CanvasAttributes(), previewCanvas, wxDefaultPosition,
                     wxSize(startSide, startSide)),
          context_(MakeContext(*this)) {
        Bind(wxEVT_PAINT, &PreviewCanvas::OnPaint, this);
        Bind(wxEVT_SIZE, [this](wxSizeEvent&) { Refresh(false); });
        Bind(wxEVT_LEFT_DOWN, &PreviewCanvas::OnLeftDown, this);
        Bind(wxEVT_MOTION, &PreviewCanvas::OnMotion, this);
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { EndDrag(); });
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDrag(); });
        Bind(wxEVT_MOUSEWHEEL, &PreviewCanvas::OnWheel, this);
    }

    ~PreviewCanvas() override {
        // The textures and buffers belong to the context: they go while it is current.
        if (device_) {
            SetCurrent(*context_);
            renderer_.Release(*device_);
            device_.reset();
        }
    }

    void ShowPuzzle(const PuzzleDocument& document, std::span<const PuzzleSide> changed) {
        const PuzzleInfo& info = document.info;
        const std::array<int, 3> cubes = {info.width, info.height, info.depth};
        if (cubes != cubes_) {
            cubes_ = cubes;
            geometryStale_ = true;
        }
        std::vector<PuzzleSide> sides(changed.begin(), changed.end());
        RunParallelJobs(sides.size(), [&](std::size_t index) {
            const PuzzleSide side = sides[index];
            pending_[static_cast<std::size_t>(side)] =
                SavedSidePicture(document, side).value_or(BlackPicture());
        });
        Refresh(false);
    }

private:
    bool MakeDevice() {
        if (device_ || !failure_.empty()) {
            return static_cast<bool>(device_);
        }
        const wxSize size = DrawableSize();
        auto made = gpu::Device::CreateForCurrentContext(size.x, size.y);
        if (!made) {
            failure_ = made.message();
            std::cerr << "KradinEditor: the 3-D preview cannot draw: " << failure_ << '\n';
            return false;
        }
        device_ = std::move(*made);
        shownSize_ = size;
        return true;
    }

    // Brings the changed pictures and a new box over to the GPU.
    void Upload() {
        for (int side = 0; side < SideCount; ++side) {
            auto& picture = pending_[static_cast<std::size_t>(side)];
            if (picture && !renderer_.SetSidePicture(*device_, side, *picture)) {
                renderer_.SetSidePicture(*device_, side, BlackPicture());
            }
            picture.reset();
        }
        if (!geometryStale_) {
            return;
        }
        geometryStale_ = false;
        BoxShell shell;
        if (!shell.Create(cubes_[0], cubes_[1], cubes_[2], shownSpace)) {
            return;
        }
        geometry_.Build(shell);
        const Outcome<> made = renderer_.CreateBuffers(*device_, shell, geometry_);
        if (!made || !renderer_.UploadPosition(shell, geometry_)) {
            std::cerr << "KradinEditor: the 3-D preview cannot draw the box: " << made.message()
                      << '\n';
        }
    }

    void OnPaint(wxPaintEvent&) {
        const wxPaintDC paint(this);
        if (!IsShownOnScreen() || !SetCurrent(*context_) || !MakeDevice()) {
            return;
        }
        const wxSize size = DrawableSize();
        if (size != shownSize_) {
            // A device of the current context draws straight into it: resizing cannot fail.
            static_cast<void>(device_->Resize(size.x, size.y));
            shownSize_ = size;
        }
        Upload();
        Draw(size);
        SwapBuffers();
    }

    // A frame as the game draws its box screens: black, the background grid, then the box.
    void Draw(wxSize size) {
        gpu::Device& device = *device_;
        device.SetViewport({0, 0, size.x, size.y, 0.0f, 1.0f});
        device.Clear(0xFF000000, 1.0f);
        device.BeginScene();
        const std::vector<GridVertex> grid = BuildBackgroundGrid(size.x, size.y);
        DrawGridLines(device, grid, nullptr);
        device.SetTransform(
            gpu::TransformKind::Projection,
            BoxProjection(static_cast<float>(size.x) / static_cast<float>(std::max(size.y, 1))));
        renderer_.DrawBoxInViewport(device, view_, shownSpace, true);
        device.EndScene();
    }

    void OnLeftDown(wxMouseEvent& event) {
        dragFrom_ = event.GetPosition();
        dragging_ = true;
        if (!HasCapture()) {
            CaptureMouse();
        }
    }

    void OnMotion(wxMouseEvent& event) {
        if (!dragging_ || !event.LeftIsDown()) {
            return;
        }
        const wxPoint to = event.GetPosition();
        const wxSize size = GetClientSize();
        // Dragged across the whole canvas, the box makes a full turn, as under the game's mouse.
        const BoxTurn turn = FreeRotationTurn(
            dragFrom_.x - to.x, dragFrom_.y - to.y, 2.0f / static_cast<float>(size.x),
            2.0f / static_cast<float>(std::max(size.y, 1)), false, false);
        TurnView(view_, MatrixRotationYawPitchRoll(turn.yaw, turn.pitch, 0.0f));
        dragFrom_ = to;
        Refresh(false);
    }

    void EndDrag() {
        dragging_ = false;
        if (HasCapture()) {
            ReleaseMouse();
        }
    }

    void OnWheel(wxMouseEvent& event) {
        if (event.GetWheelRotation() != 0 && StepZoom(view_, event.GetWheelRotation() > 0)) {
            Refresh(false);
        }
    }

    // The canvas' size in the drawable's pixels.
    wxSize DrawableSize() const {
        const wxSize size = GetClientSize();
        const double scale = GetContentScaleFactor();
        return {static_cast<int>(size.x * scale), static_cast<int>(size.y * scale)};
    }

    std::unique_ptr<wxGLContext> context_;
    std::unique_ptr<gpu::Device> device_;
    // Why the preview cannot draw, once it has failed; it does not try again.
    std::string failure_;
    wxSize shownSize_;
    PuzzleRenderer renderer_;
    PuzzleGeometry geometry_;
    std::array<int, 3> cubes_{};
    bool geometryStale_ = true;
    // Side pictures not yet on the GPU.
    std::array<std::optional<Picture>, SideCount> pending_;
    // The box's turn and the zoom, as the game keeps them.
    BoxView view_;
    bool dragging_ = false;
    wxPoint dragFrom_;
};

PreviewWindow::PreviewWindow(wxWindow* parent, const PuzzleDocument& document)
    : wxFrame(parent, previewWindow, "3-D Preview", wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT) {
    canvas_ = new PreviewCanvas(this);
    SetClientSize(canvas_->GetSize());
    ShowPuzzle(document, allSides);
}

void PreviewWindow::ShowPuzzle(const PuzzleDocument& document,
                               std::span<const PuzzleSide> changed) {
    canvas_->ShowPuzzle(document, changed);
}

} // namespace kradin
