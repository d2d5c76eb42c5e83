/*
 * Edits how a picture lies on a side, as a frame over the picture, and hands finished changes to a
 * callback. The dialog's placement is the one state that counts: the canvas asks Frame() for the
 * frame whenever it needs it and keeps no copy. MoveFrame and ResizeFrame change the placement and
 * redraw, but only Set calls the callback, so the canvas calls Set after a key, a wheel step or
 * the end of a drag. Frames are measured in pixels of the full-sized turned picture, although a
 * reduced copy is drawn.
 */
#include "editor/place_picture_dlg.h"

#include "editor/editor_ids.h"
#include "platform/wx/translated.h"

#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>

namespace kradin {
namespace {

// The picture as the dialog shows it: no larger than its view, so turning it is quick.
constexpr int viewWidth = 480;
constexpr int viewHeight = 360;
// How near the lower right corner a drag resizes instead of moving, in screen pixels.
constexpr int cornerReach = 10;
// No frame smaller than this across, nor one of more pixels than a save can cut.
constexpr int minFrameWidth = 4;
constexpr std::int64_t maxFrameArea = MaxPictureArea / 4;

// The tighter of the two limits sets the scale, and 1.0 caps it so that nothing is enlarged: 4000
// by 3000 gives 0.12 and becomes 480 by 360, while 200 by 100 keeps its size.
Picture Shrunk(const Picture& original) {
    const double scale = std::min({1.0, static_cast<double>(viewWidth) / original.width,
                                   static_cast<double>(viewHeight) / original.height});
    // A very long picture could round to nothing: 5000 by 4 has the scale 0.096 and a height of
    // 0.384, which is raised to 1.
    const int width = std::max(1, static_cast<int>(std::lround(original.width * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(original.height * scale)));
    return FitPictureToSize(original, width, height);
}

// A Picture has four bytes a pixel and a wxImage three, so the fourth is dropped. An empty picture
// gives a one-pixel image, as the loop then copies nothing.
wxImage ToImage(const Picture& picture) {
    wxImage image(std::max(picture.width, 1), std::max(picture.height, 1));
    unsigned char* rgb = image.GetData();
    for (std::size_t pixel = 0; pixel < picture.pixels.size() / 4; ++pixel) {
        std::copy_n(&picture.pixels[pixel * 4], 3, &rgb[pixel * 3]);
    }
    return image;
}

wxColour ToColour(const BarColour& bars) {
    return {bars[0], bars[1], bars[2]};
}

} // namespace

// Draws the turned picture, the bars and the frame, and turns the mouse and the keys into
// moves of the frame. Shows the union of the picture and the frame, so that a frame reaching
// beyond the picture stays in sight.
class CPlacePictureDlg::Canvas : public wxWindow {
public:
    explicit Canvas(CPlacePictureDlg* dialog)
        : wxWindow(dialog, placeCanvas, wxDefaultPosition, wxSize(viewWidth, viewHeight),
                   wxWANTS_CHARS | wxBORDER_SUNKEN),
          dialog_(dialog) {
        // wxAutoBufferedPaintDC in OnPaint requires this background style.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &Canvas::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &Canvas::OnLeftDown, this);
        Bind(wxEVT_MOTION, &Canvas::OnMotion, this);
        Bind(wxEVT_LEFT_UP, &Canvas::OnLeftUp, this);
        Bind(wxEVT_MOUSEWHEEL, &Canvas::OnWheel, this);
        Bind(wxEVT_KEY_DOWN, &Canvas::OnKey, this);
    }

    // The turned picture changed: its scaled copy is made again.
    void Invalidate() {
        // An empty size matches no picture rectangle, since ToScreen gives at least 1 by 1.
        // Without this, mirroring or a half turn, which keeps the size, would go on showing the
        // old bitmap.
        scaledSize_ = wxSize();
        Refresh();
    }

private:
    // Where the picture's pixels land on the canvas: offset and scale.
    struct View {
        double x0, y0, scale;
    };

    // Fits the union of picture and frame into the canvas, centred, with a margin of 8. For a 400
    // by 300 picture and a frame of that size at x = -100, the union is 500 wide; on a 480 by 360
    // client area the scale is 464 / 500 = 0.928 and x0 is 100.8, so the frame's left edge lands
    // at 8.
    View CurrentView() const {
        const PixelSize turned = TurnedSize(dialog_->original_, dialog_->placement_.quarterTurns);
        const PlacementFrame frame = dialog_->Frame();
        const double left = std::min(0, frame.x);
        const double top = std::min(0, frame.y);
        const double right = std::max<double>(turned.width, double(frame.x) + frame.width);
        const double bottom = std::max<double>(turned.height, double(frame.y) + frame.height);
        const wxSize size = GetClientSize();
        constexpr int margin = 8;
        const double scale = std::min((size.x - 2 * margin) / (right - left),
                                      (size.y - 2 * margin) / (bottom - top));
        return {(size.x - (right - left) * scale) / 2 - left * scale,
                (size.y - (bottom - top) * scale) / 2 - top * scale, scale};
    }

    // Maps turned-picture pixels to canvas pixels. Sizes stay at least 1, so a tiny frame is still
    // drawn and OnPaint never scales the picture to nothing.
    wxRect ToScreen(const View& view, double x, double y, double width, double height) const {
        return {static_cast<int>(std::lround(view.x0 + x * view.scale)),
                static_cast<int>(std::lround(view.y0 + y * view.scale)),
                std::max(1, static_cast<int>(std::lround(width * view.scale))),
                std::max(1, static_cast<int>(std::lround(height * view.scale)))};
    }

    void OnPaint(wxPaintEvent&) {
        wxAutoBufferedPaintDC paint(this);
        wxGCDC dc(paint);
        dc.SetBackground(wxBrush(wxColour(96, 96, 96)));
        dc.Clear();
        const View view = CurrentView();
        const PixelSize turned = TurnedSize(dialog_->original_, dialog_->placement_.quarterTurns);
        const PlacementFrame frame = dialog_->Frame();
        const wxRect frameRect = ToScreen(view, frame.x, frame.y, frame.width, frame.height);
        dc.SetPen(*wxTRANSPARENT_PEN);
        // The frame is filled with the bar colour before the picture is laid over it, so the
        // colour remains only where the frame reaches beyond the picture.
        dc.SetBrush(wxBrush(ToColour(dialog_->placement_.barColour)));
        dc.DrawRectangle(frameRect);
        const wxRect pictureRect = ToScreen(view, 0, 0, turned.width, turned.height);
        // The bitmap is made again only when its size on the canvas changes, so moving a frame
        // within the picture reuses it. The rectangle comes from the full picture's size, so the
        // reduced copy still lines up with the frame.
        if (scaledSize_ != pictureRect.GetSize()) {
            scaled_ = wxBitmap(dialog_->shown_.Scale(pictureRect.width, pictureRect.height,
                                                     wxIMAGE_QUALITY_BILINEAR));
            scaledSize_ = pictureRect.GetSize();
        }
        dc.DrawBitmap(scaled_, pictureRect.GetPosition());
        // Dimmed outside the frame, where the side does not show the picture.
        dc.SetBrush(wxBrush(wxColour(0, 0, 0, 150)));
        const wxSize size = GetClientSize();
        // Four strips above, below, left and right of the frame. They must not overlap, as
        // translucent black laid twice would be darker. GetBottom() and GetRight() are the last
        // pixels inside, hence the + 1.
        dc.DrawRectangle(0, 0, size.x, frameRect.y);
        dc.DrawRectangle(0, frameRect.GetBottom() + 1, size.x, size.y);
        dc.DrawRectangle(0, frameRect.y, frameRect.x, frameRect.height);
        dc.DrawRectangle(frameRect.GetRight() + 1, frameRect.y, size.x, frameRect.height);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(wxColour(255, 214, 0), 2));
        dc.DrawRectangle(frameRect);
        dc.SetBrush(wxBrush(wxColour(255, 214, 0)));
        dc.DrawRectangle(frameRect.GetRight() - 5, frameRect.GetBottom() - 5, 7, 7);
    }

    void OnLeftDown(wxMouseEvent& event) {
        SetFocus();
        const View view = CurrentView();
        const PlacementFrame frame = dialog_->Frame();
        const wxRect frameRect = ToScreen(view, frame.x, frame.y, frame.width, frame.height);
        const wxPoint at = event.GetPosition();
        // The corner can be caught from just outside the frame too, and within its reach resizing
        // wins over moving.
        resizing_ = std::abs(at.x - frameRect.GetRight()) <= cornerReach &&
                    std::abs(at.y - frameRect.GetBottom()) <= cornerReach;
        dragging_ = resizing_ || frameRect.Contains(at);
        last_ = at;
        dragged_ = false;
        if (dragging_) {
            // With the mouse captured, motion and release still arrive when the pointer leaves the
            // canvas; OnLeftUp gives it back.
            CaptureMouse();
        }
    }

    void OnMotion(wxMouseEvent& event) {
        if (!dragging_ || !event.LeftIsDown()) {
            return;
        }
        // Worked out anew for each motion, because the previous one may have changed the union and
        // with it the scale.
        const View view = CurrentView();
        const wxPoint at = event.GetPosition();
        if (resizing_) {
            const PlacementFrame frame = dialog_->Frame();
            // Only the horizontal part of the drag counts, as ResizeFrame derives the height. At
            // scale 0.5, 10 screen pixels are 20 picture pixels, so a frame 200 wide asks for 220,
            // a factor of 1.1.
            const double wanted = frame.width + (at.x - last_.x) / view.scale;
            dialog_->ResizeFrame(wanted / frame.width);
        } else {
            dialog_->MoveFrame(static_cast<int>(std::lround((at.x - last_.x) / view.scale)),
                               static_cast<int>(std::lround((at.y - last_.y) / view.scale)));
        }
        last_ = at;
        dragged_ = true;
        Refresh();
    }

    void OnLeftUp(wxMouseEvent&) {
        if (HasCapture()) {
            ReleaseMouse();
        }
        // The side shows a drag once it ends: placing a large picture takes a moment.
        if (dragging_ && dragged_) {
            dialog_->Set(dialog_->placement_);
        }
        dragging_ = false;
    }

    void OnWheel(wxMouseEvent& event) {
        // Unlike a drag, the wheel has no release to wait for, so each event is reported at once.
        dialog_->ResizeFrame(event.GetWheelRotation() > 0 ? 1.1 : 1 / 1.1);
        dialog_->Set(dialog_->placement_);
    }

    void OnKey(wxKeyEvent& event) {
        const PlacementFrame frame = dialog_->Frame();
        // A frame 400 wide moves by 10 pixels, or by 100 with Shift; the same step serves both
        // directions, and a narrow frame still moves by 1.
        const int step = std::max(1, frame.width / (event.ShiftDown() ? 4 : 40));
        const double factor = event.ShiftDown() ? 1.25 : 1.05;
        switch (event.GetKeyCode()) {
        case WXK_LEFT:
            dialog_->MoveFrame(-step, 0);
            break;
        case WXK_RIGHT:
            dialog_->MoveFrame(step, 0);
            break;
        case WXK_UP:
            dialog_->MoveFrame(0, -step);
            break;
        case WXK_DOWN:
            dialog_->MoveFrame(0, step);
            break;
        case '+':
        case '=':
        case WXK_NUMPAD_ADD:
            dialog_->ResizeFrame(factor);
            break;
        case '-':
        case WXK_NUMPAD_SUBTRACT:
            dialog_->ResizeFrame(1 / factor);
            break;
        default:
            // Other keys are passed on, and returning here skips the report below.
            event.Skip();
            return;
        }
        dialog_->Set(dialog_->placement_);
    }

    CPlacePictureDlg* dialog_;
    wxBitmap scaled_;
    wxSize scaledSize_;
    // A drag lasts from the press to the release. dragged_ tells a real drag from a mere click,
    // which reports nothing, and last_ is the pointer's canvas position at the previous event.
    bool dragging_ = false;
    bool resizing_ = false;
    bool dragged_ = false;
    wxPoint last_;
};

// Of `original` only the reduced copy and the size are kept. The callback is not called until the
// author changes something.
CPlacePictureDlg::CPlacePictureDlg(wxWindow* parent, const wxString& sideName,
                                   const Picture& original, PixelSize shape,
                                   const PicturePlacement& placement, ChangeFunction onChange)
    : wxDialog(parent, wxID_ANY, wxString::Format(Translated("Place Picture on %s"), sideName)),
      shrunk_(Shrunk(original)), original_{original.width, original.height}, shape_(shape),
      placement_(placement), onChange_(std::move(onChange)) {
    // canvas_ is still null here, so this only prepares the image that the canvas will paint.
    ShowTurned();
    canvas_ = new Canvas(this);

    struct Command {
        int id;
        const char* label;
        const char* help;
        std::function<void()> act;
    };
    // Turns are counted clockwise, so three of them make the one anticlockwise.
    const Command commands[] = {
        {placeTurnLeft, N_("Turn &Left"), N_("A quarter turn anticlockwise"),
         [this] { Turn(3, false); }},
        {placeTurnRight, N_("Turn &Right"), N_("A quarter turn clockwise"),
         [this] { Turn(1, false); }},
        {placeMirror, N_("&Mirror"), N_("Left and right swapped"), [this] { Turn(0, true); }},
        {placeFit, N_("&Fit"), N_("The whole picture stretched over the side"),
         [this] { SetFit(PlacementFit::Stretch); }},
        {placeFill, N_("F&ill"), N_("The side filled, the rest of the picture cropped, centred"),
         [this] { SetFit(PlacementFit::Fill); }},
        {placeInside, N_("Fit I&nside"), N_("The whole picture on the side, with bars, centred"),
         [this] { SetFit(PlacementFit::Inside); }},
    };
    auto* tools = new wxBoxSizer(wxVERTICAL);
    for (const Command& command : commands) {
        auto* button = new wxButton(this, command.id, Translated(command.label));
        button->SetToolTip(Translated(command.help));
        // The function is copied into the handler because the array is gone once the constructor
        // ends.
        button->Bind(wxEVT_BUTTON, [act = command.act](wxCommandEvent&) { act(); });
        tools->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
        if (command.id == placeMirror) {
            tools->AddSpacer(8);
        }
    }
    tools->AddSpacer(8);
    tools->Add(new wxStaticText(this, wxID_ANY, Translated("Bars:")), 0, wxBOTTOM, 2);
    auto* bars = new wxColourPickerCtrl(this, placeBarColour, ToColour(placement_.barColour));
    bars->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent& event) {
        PicturePlacement changed = placement_;
        const wxColour colour = event.GetColour();
        changed.barColour = {colour.Red(), colour.Green(), colour.Blue()};
        Set(changed);
    });
    tools->Add(bars, 0, wxEXPAND);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(canvas_, 1, wxEXPAND | wxALL, 8);
    body->Add(tools, 0, wxTOP | wxRIGHT | wxBOTTOM, 8);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(new wxStaticText(
                 this, wxID_ANY,
                 Translated("Drag the frame to move it, its corner or the wheel to resize it; "
                            "arrows and + and - do the same.")),
             0, wxLEFT | wxRIGHT | wxTOP, 8);
    all->Add(body, 1, wxEXPAND);
    all->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(all);
    CentreOnParent();
    // The arrows and + and - reach the frame only while the canvas has the focus.
    canvas_->SetFocus();
}

// Worked out from the placement at each call, so it also gives a frame for the fits the author has
// not adjusted by hand.
PlacementFrame CPlacePictureDlg::Frame() const {
    return FrameOf(placement_, TurnedSize(original_, placement_.quarterTurns), shape_);
}

// Starts from the frame now shown, whatever the fit, and makes it a hand-placed one. The caller
// reports the change through Set.
void CPlacePictureDlg::MoveFrame(int dx, int dy) {
    PlacementFrame frame = Frame();
    const PixelSize turned = TurnedSize(original_, placement_.quarterTurns);
    // The frame's centre stays on the picture, so that some of it always shows.
    const auto centre = [](int at, int length, int move, int limit) {
        // For a frame at 0, 400 long, moved by -300, the middle would be -100; it is held at 0 and
        // the frame starts at -200, half of it on the picture.
        const int middle = std::clamp(at + length / 2 + move, 0, limit);
        return middle - length / 2;
    };
    frame.x = centre(frame.x, frame.width, dx, turned.width);
    frame.y = centre(frame.y, frame.height, dy, turned.height);
    placement_.fit = PlacementFit::Frame;
    placement_.frame = frame;
    canvas_->Refresh();
}

void CPlacePictureDlg::ResizeFrame(double factor) {
    PlacementFrame frame = Frame();
    // Resized about its centre, keeping the side's shape.
    const double width = std::max<double>(minFrameWidth, frame.width * factor);
    // The height follows from the side's shape and not from the old frame, so rounding does not
    // build up over many steps.
    const double height = width * shape_.height / std::max(shape_.width, 1);
    // A refused size leaves the placement as it was, fit included. For a side 10 by 2, a width of
    // 4 would give a height of 0.8 and is refused. The area is compared as a double, which cannot
    // overflow as an int could.
    if (height < 1 || width * height > static_cast<double>(maxFrameArea)) {
        return;
    }
    const int newWidth = static_cast<int>(std::lround(width));
    const int newHeight = std::max(1, static_cast<int>(std::lround(height)));
    // Half the growth goes to each side: from 300 to 330 wide, x drops by 15.
    frame.x += (frame.width - newWidth) / 2;
    frame.y += (frame.height - newHeight) / 2;
    frame.width = newWidth;
    frame.height = newHeight;
    placement_.fit = PlacementFit::Frame;
    placement_.frame = frame;
    canvas_->Refresh();
}

// The placement is stored before the callback runs, so placement() already gives the new one
// there.
void CPlacePictureDlg::Set(const PicturePlacement& placement) {
    placement_ = placement;
    canvas_->Refresh();
    onChange_(placement_);
}

void CPlacePictureDlg::SetFit(PlacementFit fit) {
    PicturePlacement changed = placement_;
    changed.fit = fit;
    Set(changed);
}

void CPlacePictureDlg::Turn(int quarterTurns, bool mirror) {
    PicturePlacement changed = placement_;
    // Mirroring after a turn swaps the turn's direction, so that the picture is mirrored as
    // the author sees it.
    if (mirror) {
        changed.mirrored = !changed.mirrored;
        // A picture turned once becomes mirrored with three turns; an unturned one stays at 0, as
        // 4 % 4 is 0.
        changed.quarterTurns = (4 - changed.quarterTurns) % 4;
    }
    changed.quarterTurns = (changed.quarterTurns + quarterTurns) % 4;
    // A placed frame belongs to the picture as it lay: the turned one starts filled.
    if (changed.fit == PlacementFit::Frame) {
        changed.fit = PlacementFit::Fill;
    }
    // Stored before ShowTurned, which reads the turn and mirroring from placement_; the image is
    // then ready when Set redraws and reports.
    placement_ = changed;
    ShowTurned();
    Set(changed);
}

// Turns the unturned copy afresh each time, so shown_ always matches the placement as a whole.
void CPlacePictureDlg::ShowTurned() {
    shown_ = ToImage(TurnPicture(shrunk_, placement_.quarterTurns, placement_.mirrored));
    if (canvas_ != nullptr) {
        canvas_->Invalidate();
    }
}

} // namespace kradin
