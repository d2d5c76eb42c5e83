/*
 * Runs the real MessageLoop over an off-screen SDL window and checks what it draws and which
 * commands and pointer events it passes on. A test pushes SDL events, calls Step, and reads what
 * the CountingScreen on top of the stack has recorded. The window, the ShellContext and the
 * ScreenStack belong to the fixture and are shared by the loop and the screens, so a test can
 * change a preference or the top screen between steps. Many tests first take two steps, which use
 * up the two frames a still screen draws at the start.
 */
#include "game/shell/message_loop.h"

#include "game/shell/screen_stack.h"
#include "game/shell/shell_context.h"
#include "platform/input/keys.h"
#include "platform/window/window.h"
#include "tests/support/fake_viewers.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace kradin {
namespace {

// A screen that counts its frames and records its commands.
class CountingScreen : public Screen {
public:
    // One flag picks the role: a moving screen undoes moves and shows tile numbers, a still one
    // takes game codes.
    CountingScreen(ScreenStack& stack, ShellContext& context, bool moves)
        : Screen(stack, context), moves_(moves) {}

    void HandleCommand(GameCommand command) override {
        // Recorded before the hook runs, so a hook that changes the stack or counts frames finds
        // its own command already in the list.
        commands.push_back(command);
        if (onCommand) {
            onCommand(command);
        }
    }
    bool Render() override {
        ++frames;
        return true;
    }
    void HandlePointer(const PointerEvent& event) override { pointer.push_back(event); }
    // The position is recorded whatever the answer; the answer is set by the test and tells the
    // loop whether the hover needs a frame.
    bool PointerHovered(int x, int y) override {
        hovers.emplace_back(x, y);
        return hoverChangesPicture;
    }
    GameCommand RightClickCommand() const override { return rightClick; }
    void Draw() override {}
    bool PictureMoves() const override { return moves_; }
    // The moving screen stands for play, which takes back and makes again.
    bool UndoesMoves() const override { return moves_; }
    // And shows the tile numbers.
    bool ShowsTileNumbers() const override { return moves_; }
    // The still screen stands for the puzzle list, which takes game codes.
    bool TakesGameCodes() const override { return !moves_; }
    // Reading the flag clears it, so one request is good for one frame.
    bool TakeFrameOwed() override { return std::exchange(owesFrame, false); }
    void FocusLost() override { ++focusLost; }

    int frames = 0;
    int focusLost = 0;
    bool owesFrame = false;
    std::vector<GameCommand> commands;
    std::vector<PointerEvent> pointer;
    std::vector<std::pair<int, int>> hovers;
    bool hoverChangesPicture = false;
    GameCommand rightClick = GameCommand::Cancel;
    // Runs on every command, None included. A hook that pushes a screen has to be cleared, or it
    // pushes again at the next message.
    std::function<void(GameCommand)> onCommand;

private:
    bool moves_;
};

constexpr ScreenId stillId = ScreenId::MainMenu;
constexpr ScreenId movingId = ScreenId::Gameplay;

// The real loop over a window off screen, fed with SDL events, on screens that only count.
class MessageLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the window is made, since SDL picks its video driver when the video subsystem
        // starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        auto made = GameWindow::Create({.width = 200, .height = 150, .vsync = false});
        if (!made) {
            // A skip in SetUp keeps the test body from running, so the bodies can use the window
            // without checking it. TearDown still runs, with an empty pointer to reset.
            GTEST_SKIP() << "no off-screen window: " << made.message();
        }
        window = std::move(*made);
        // Making the window can queue events of its own. Pumping brings them into the queue and
        // flushing drops them, so that the tests' counts of steps and frames start from an empty
        // queue.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        context.config = DefaultConfig();
    }
    void TearDown() override {
        // The window goes first, while the video subsystem it belongs to is still up.
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The loop works on the fixture's own window, stack and context. These outlive it, since a
    // test keeps its loop as a local.
    MessageLoop MakeLoop(FramePacer pacer) {
        return MessageLoop(*window, stack, context, std::move(pacer));
    }
    // The cast holds because the stack's factory below makes nothing but CountingScreen.
    CountingScreen& ScreenOf(ScreenId id) { return static_cast<CountingScreen&>(stack.screen(id)); }

    // SDL copies the event into its queue, so passing a local is enough. A result other than 1
    // means it was filtered out or failed, and the assertion then ends this helper, not the
    // calling test.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // Sends the press alone, with no key-up after it; the modifiers travel in the event and not in
    // SDL's keyboard state.
    static void PushKey(SDL_Scancode scancode, SDL_Keycode sym, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = modifiers;
        Push(event);
    }
    void StepThroughTheQueue(MessageLoop& loop) {
        // A step on an empty queue may wait for input, so the queue is looked at before each one.
        // Pumping comes first in the condition, or events the window system still holds would be
        // missed.
        while (SDL_PumpEvents(), SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            loop.Step();
        }
    }
    // An event that carries no command: the screen on top hears it as None, which makes it useful
    // for waking the loop or running a screen's hook.
    static void PushOther() {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        Push(event);
    }
    static void PushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        Push(event);
    }
    static void PushMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        Push(event);
    }
    // A positive count turns the wheel away from the user, a negative one towards them.
    static void PushWheel(int notches) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        Push(event);
    }
    static void PushWindowEvent(SDL_WindowEventID windowEvent) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(windowEvent);
        Push(event);
    }
    void PushExposed() {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_EXPOSED;
        Push(event);
    }

    // One step while nothing is queued, with an event arriving a little later: a loop that waits
    // for input takes that event and draws nothing; one that draws does so before it arrives.
    void StepWithALateEvent(MessageLoop& loop) {
        std::thread late([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            PushOther();
        });
        loop.Step();
        // Once joined, the event has been pushed. If the step drew instead of waiting, the event
        // is still queued and the next step meets it.
        late.join();
    }

    std::unique_ptr<GameWindow> window;
    ShellContext context;
    // The factory uses the context, so the stack is declared after it and destroyed before it.
    ScreenStack stack{[this](ScreenId id, ScreenStack& owner) {
        return std::make_unique<CountingScreen>(owner, context, id == movingId);
    }};
};

TEST_F(MessageLoopTest, AStillScreenIsDrawnAgainOnlyWhenItsPictureCanHaveChanged) {
    // Unpaced, each frame is due at once, so the counts below depend on steps alone and not on
    // time passing.
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    CountingScreen& still = ScreenOf(stillId);

    // The start: a frame, the None after it, and a frame that shows what that None did.
    loop.Step();
    loop.Step();
    EXPECT_EQ(still.frames, 2);
    EXPECT_EQ(still.commands.size(), 2u);
    StepWithALateEvent(loop);
    EXPECT_EQ(still.frames, 2) << "nothing happened: the loop waits for input";
    EXPECT_EQ(still.commands.size(), 3u) << "the event still counts as a message";

    struct Case {
        const char* what;
        std::function<void()> push;
    };
    const Case changes[] = {
        {"a bound key", [] { PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN); }},
        {"the window uncovered", [this] { PushExposed(); }},
    };
    for (const Case& change : changes) {
        // Counted anew for each change, so the expectation is the increase and not a total that
        // depends on the rows before.
        const int frames = still.frames;
        change.push();
        // Three steps leave room for the event and the two frames it brings. The late event after
        // them shows that no third frame is owed.
        loop.Step();
        loop.Step();
        loop.Step();
        EXPECT_EQ(still.frames, frames + 2) << change.what;
        StepWithALateEvent(loop);
        EXPECT_EQ(still.frames, frames + 2) << change.what;
    }
    // Three entries were counted before the first change, so index 3 is the first command that
    // change gave.
    EXPECT_EQ(still.commands[3], GameCommand::MoveDown);

    // A key no command is bound to changes nothing.
    const int frames = still.frames;
    // The first step meets the key and the second waits for the late event; a frame in either
    // would show in the count.
    PushKey(SDL_SCANCODE_Q, SDLK_q);
    loop.Step();
    StepWithALateEvent(loop);
    EXPECT_EQ(still.frames, frames);
}

// Records what the loop asks of a desktop window.
struct RecordingDesktop final : DesktopWindowHooks {
    int areaChanges = 0;
    int screenChanges = 0;
    void DrawingAreaChanged() override { ++areaChanges; }
    void ScreensChanged() override { ++screenChanges; }
};

TEST_F(MessageLoopTest, ADesktopWindowSwitchesToTheFullScreenAndHearsItsFocusAndSize) {
    RecordingDesktop desktop;
    // Setting the hooks is what makes this a desktop window for the loop. They are declared before
    // the loop, so they outlive it.
    context.desktop = &desktop;
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    CountingScreen& still = ScreenOf(stillId);
    loop.Step();
    loop.Step();

    struct Case {
        const char* what;
        std::function<void()> push;
        bool fullScreen;
        bool areaChanged;
        GameCommand command; // what the screen hears of it
    };
    // The rows build on each other: F11 goes to the full screen, Alt+Enter comes back from it, and
    // the rest stay in the window. The fullScreen value is the state after the row, not whether
    // the row switched, so the order matters.
    const Case cases[] = {
        {"F11", [] { PushKey(SDL_SCANCODE_F11, SDLK_F11); }, true, true, GameCommand::None},
        {"Alt+Enter", [] { PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT); }, false, true,
         GameCommand::None},
        {"Enter alone", [] { PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN); }, false, false,
         GameCommand::Confirm},
        {"a new size", [] { PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED); }, false, true,
         GameCommand::None},
        {"the focus lost", [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, false, false,
         GameCommand::None},
    };
    for (const Case& c : cases) {
        // One switch may report the area more than once, through its own window events too, so the
        // check below asks for growth and not for one call.
        const int areaChanges = desktop.areaChanges;
        const std::size_t heard = still.commands.size();
        c.push();
        // The switch's own window events come after it.
        StepThroughTheQueue(loop);
        EXPECT_EQ(window->FullScreen(), c.fullScreen) << c.what;
        EXPECT_EQ(desktop.areaChanges > areaChanges, c.areaChanged) << c.what;
        // The commands heard since this row's push; the earlier rows' stay out.
        const std::vector<GameCommand> commands(still.commands.begin() + heard,
                                                still.commands.end());
        // Window events the switch brought may come before or after: each is a None.
        EXPECT_EQ(std::count(commands.begin(), commands.end(), c.command),
                  c.command == GameCommand::None ? std::ssize(commands) : 1)
            << c.what;
        // For "Enter alone" this leaves one Confirm with every other command a None. For the other
        // rows it asks that all of them be None.
        EXPECT_EQ(std::count(commands.begin(), commands.end(), GameCommand::None),
                  std::ssize(commands) - (c.command == GameCommand::None ? 0 : 1))
            << c.what;
    }
    EXPECT_EQ(still.focusLost, 1) << "the screen on top hears of the focus, and the loop goes on";

    // While a key is being captured, F11 is the key captured.
    context.keyCaptureActive = true;
    // The same key that switched the window in the first row now has to leave it alone.
    PushKey(SDL_SCANCODE_F11, SDLK_F11);
    StepThroughTheQueue(loop);
    EXPECT_EQ(still.commands.back(), GameCommand::RawKey);
    EXPECT_FALSE(window->FullScreen());
    context.keyCaptureActive = false;

    // Another screen on top: the title is told.
    still.onCommand = [this](GameCommand) { stack.Push(movingId); };
    // The hook pushes a screen while its command is being handled, so the top of the stack differs
    // between the start and the end of the step.
    PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN);
    loop.Step();
    // A total since the test began: the change of screen counts once, and the keys, sizes and
    // focus before it count for nothing.
    EXPECT_EQ(desktop.screenChanges, 1);
}

TEST_F(MessageLoopTest, TheClassicWindowKeepsF11ForTheScreensAndWaitsWhenTheFocusGoes) {
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    CountingScreen& still = ScreenOf(stillId);
    loop.Step();
    loop.Step();
    // F11 becomes an ordinary bound key here. This test sets no desktop hooks, so the binding wins
    // over the switch to the full screen.
    context.config.controls.keys[0].keyCode = vk::F11; // MoveUp
    PushKey(SDL_SCANCODE_F11, SDLK_F11);
    loop.Step();
    EXPECT_EQ(still.commands.back(), GameCommand::MoveUp);
    EXPECT_FALSE(window->FullScreen());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The late event gives a loop that waits after losing the focus something to wake on, so the
    // step returns. The screen is not told of the loss, unlike in a desktop window.
    StepWithALateEvent(loop);
    EXPECT_EQ(still.focusLost, 0);
}

TEST_F(MessageLoopTest, TheScreenOnTopAfterAnyMessageIsDrawn) {
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    CountingScreen& still = ScreenOf(stillId);
    CountingScreen& moving = ScreenOf(movingId);
    loop.Step();
    loop.Step();

    // A still screen that opens a moving one on a message that carried no command.
    still.onCommand = [this](GameCommand) { stack.Push(movingId); };
    PushOther();
    loop.Step();
    // Cleared so that a later command to the still screen cannot push the moving one again.
    still.onCommand = nullptr;
    for (int frame = 1; frame <= 4; ++frame) {
        loop.Step();
        EXPECT_EQ(moving.frames, frame) << "a moving screen is drawn every frame";
    }

    // Back to the still screen: it shows itself at once, and after its first None.
    moving.onCommand = [this](GameCommand) { stack.Pop(); };
    // Any event will do, since the hook pops on whatever command the moving screen hears, None
    // included.
    PushOther();
    loop.Step();
    // Taken after the pop and before the next step, so the two frames expected are those of the
    // return.
    const int frames = still.frames;
    loop.Step();
    loop.Step();
    EXPECT_EQ(still.frames, frames + 2);
    StepWithALateEvent(loop);
    EXPECT_EQ(still.frames, frames + 2);
}

TEST_F(MessageLoopTest, WhatAScreenShowsAtOnceIsDrawnBeforeTheNextMessage) {
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    stack.Push(movingId);
    CountingScreen& moving = ScreenOf(movingId);
    std::vector<int> framesAtCommand;
    // Notes how many frames had been drawn when each command arrived, then asks for a frame after
    // the first command alone: the list has size 1 then, and 2 or 3 later.
    moving.onCommand = [&](GameCommand) {
        framesAtCommand.push_back(moving.frames);
        moving.owesFrame = framesAtCommand.size() == 1;
    };
    // Two messages queued at once: the loop draws no frame between them of its own accord, so
    // the one between them is the frame the first command asked for, and only that one.
    PushOther();
    PushOther();
    PushOther();
    loop.Step();
    loop.Step();
    loop.Step();
    // The first command comes before any frame. The frame it asked for is drawn before the second,
    // which finds 1. The second asks for none, so the third finds 1 as well.
    EXPECT_EQ(framesAtCommand, (std::vector<int>{0, 1, 1}));
}

TEST_F(MessageLoopTest, MouseMotionOverAStillScreenDrawsNothing) {
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    CountingScreen& still = ScreenOf(stillId);
    loop.Step();
    loop.Step();
    // Push takes its event by value, so this one can be sent again to the moving screen further
    // down.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 20;
    motion.motion.y = 30;
    Push(motion);
    loop.Step();
    // Whatever re-centring the pointer queued is handled without a frame.
    while (SDL_PumpEvents(), SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
        loop.Step();
    }
    // Still the two frames of the start: neither the motion nor the events that followed it added
    // one.
    StepWithALateEvent(loop);
    EXPECT_EQ(still.frames, 2);

    stack.Push(movingId);
    CountingScreen& moving = ScreenOf(movingId);
    Push(motion);
    loop.Step();
    EXPECT_EQ(moving.frames, 1) << "each step of motion over the box is drawn at once";
}

TEST_F(MessageLoopTest, ACommandIsShownInTheNextFrameWithoutWaitingForTheRefresh) {
    // A refresh every second on a clock that stands still: a frame that waited for it would come
    // only once the second had passed in real time, long after the late event.
    MessageLoop loop = MakeLoop(FramePacer(1, [] { return std::int64_t{0}; }));
    stack.Push(movingId);
    CountingScreen& moving = ScreenOf(movingId);
    loop.Step();
    ASSERT_EQ(moving.frames, 1);
    // The screen's picture moves, yet the count stays at 1: with the next frame not due, the step
    // takes the late event instead.
    StepWithALateEvent(loop);
    EXPECT_EQ(moving.frames, 1) << "between refreshes the loop waits for input";

    PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT);
    loop.Step();
    EXPECT_EQ(moving.commands.back(), GameCommand::MoveLeft);
    // The clock has not moved, so the second frame can come only from the command having made it
    // due at once. It is drawn before the late event arrives.
    StepWithALateEvent(loop);
    EXPECT_EQ(moving.frames, 2) << "the frame showing the command is drawn at once";
}

TEST_F(MessageLoopTest, AFrameIsDrawnOnItsTimeNotAMillisecondEarly) {
    // 50 Hz on a clock the test moves: a frame is due every 20 ms.
    std::int64_t now = 0;
    // The pacer reads the clock through a reference, so adding to now between steps is all it
    // takes to let time pass.
    MessageLoop loop = MakeLoop(FramePacer(50, [&now] { return now; }));
    stack.Push(movingId);
    CountingScreen& moving = ScreenOf(movingId);
    loop.Step();
    ASSERT_EQ(moving.frames, 1);
    // The frame is due at 20,000, which leaves 500 microseconds. Cut down to whole milliseconds
    // that would be a wait of 0, and the frame must not be taken as due for it.
    now += 19'500;
    // The clock stands still during the step, so the step has to come back without a frame instead
    // of going round until the frame is due.
    loop.Step();
    EXPECT_EQ(moving.frames, 1) << "half a millisecond before its time, the frame waits";
    // 19,500 and 500 make the 20,000 microseconds of one refresh exactly, so the frame is due with
    // nothing left to wait.
    now += 500;
    loop.Step();
    EXPECT_EQ(moving.frames, 2);
}

TEST_F(MessageLoopTest, WhenTheMouseTurnsTheBoxButtonsAndTheWheelDoNothing) {
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    stack.Push(movingId);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 50);
    PushWheel(1);
    // As many steps as events were pushed.
    for (int step = 0; step < 3; ++step) {
        loop.Step();
    }
    EXPECT_TRUE(ScreenOf(movingId).pointer.empty());
}

TEST_F(MessageLoopTest, WhenTheMousePointsItsClicksDragsAndWheelReachTheTopScreen) {
    context.preferences.mouse = MouseMode::Point;
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    stack.Push(movingId);
    CountingScreen& moving = ScreenOf(movingId);
    using Kind = PointerEvent::Kind;
    // In a drag, fromX and fromY are where the step of the drag began; clicks and wheel turns
    // leave them 0. The wheel has no position here either, only its steps.
    struct Expected {
        Kind kind;
        int x, y, fromX, fromY, wheelSteps;
    };
    struct Case {
        const char* what;
        std::function<void()> push;
        std::vector<Expected> expected;
    };
    // The threshold itself still counts as a click and one pixel more is a drag. The cases below
    // test both sides of that limit.
    const int slop = PointerGesture::dragThreshold;
    const Case cases[] = {
        {"a click is where the button went down",
         [] {
             // Let go one pixel further on, the click is still reported at 40, 50, where it was
             // pressed.
             PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50);
             PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 41, 50);
         },
         {{Kind::Click, 40, 50, 0, 0, 0}}},
        {"a hand that shakes a few pixels still clicks",
         [slop] {
             PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50);
             PushMotion(40 + slop, 50 - slop);
             PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40 + slop, 50 - slop);
         },
         {{Kind::Click, 40, 50, 0, 0, 0}}},
        {"a drag goes step by step from the press and does not click",
         [slop] {
             // The first motion is slop + 1 pixels from the press, just past the limit, and its
             // drag starts at the press, 40, 50. The second starts where the first ended. The
             // motion to 90, 90 comes after the release and gives no drag.
             PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50);
             PushMotion(41 + slop, 50);
             PushMotion(60, 70);
             PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 70);
             PushMotion(90, 90);
         },
         {{Kind::Drag, 41 + slop, 50, 40, 50, 0}, {Kind::Drag, 60, 70, 41 + slop, 50, 0}}},
        {"other buttons neither click nor drag",
         [] {
             // The motion goes far past the threshold, so a right button that was taken for a
             // dragging one would show here.
             PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 50);
             PushMotion(90, 90);
             PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 90, 90);
         },
         {}},
        {"the wheel, both ways",
         [] {
             // Each turn is an event of its own with its sign kept: 2 and -1 are not added up to
             // 1.
             PushWheel(2);
             PushWheel(-1);
         },
         {{Kind::Wheel, 0, 0, 0, 0, 2}, {Kind::Wheel, 0, 0, 0, 0, -1}}},
    };
    for (const Case& pointing : cases) {
        // Cleared for each case, so index n below counts from this case's first event.
        moving.pointer.clear();
        pointing.push();
        while (SDL_PumpEvents(), SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
            loop.Step();
        }
        // Fatal on a mismatch, since the loop below indexes both lists by the expected length.
        ASSERT_EQ(moving.pointer.size(), pointing.expected.size()) << pointing.what;
        for (std::size_t n = 0; n < pointing.expected.size(); ++n) {
            const PointerEvent& got = moving.pointer[n];
            const Expected& want = pointing.expected[n];
            EXPECT_EQ(got.kind, want.kind) << pointing.what;
            EXPECT_EQ(std::tuple(got.x, got.y, got.fromX, got.fromY, got.wheelSteps),
                      std::tuple(want.x, want.y, want.fromX, want.fromY, want.wheelSteps))
                << pointing.what << ", event " << n;
        }
    }
}

TEST_F(MessageLoopTest, AClickOnAStillScreenIsShownAtOnce) {
    context.preferences.mouse = MouseMode::Point;
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    CountingScreen& still = ScreenOf(stillId);
    loop.Step();
    loop.Step();
    // Motion in the pointing mode asks the screen about a hover, and this screen answers that its
    // picture does not change.
    PushMotion(30, 30);
    loop.Step();
    StepWithALateEvent(loop);
    EXPECT_EQ(still.frames, 2) << "the pointer moving over a still screen changes nothing";
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 30);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 30);
    // Three steps for the press, the release and the frame.
    loop.Step();
    loop.Step();
    loop.Step();
    EXPECT_EQ(still.pointer.size(), 1u);
    // One frame more than the two before. A bound key on a still screen brings two.
    EXPECT_EQ(still.frames, 3);
}

TEST_F(MessageLoopTest, WhenTheMousePointsARightClickGoesBackAndTheItemUnderThePointerIsChosen) {
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    CountingScreen& still = ScreenOf(stillId);
    // Press and release at the same spot, so no drag is involved.
    const auto rightClick = [] {
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 50);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 40, 50);
    };
    // Turning the box, the mouse neither hovers nor goes back.
    rightClick();
    PushMotion(30, 40);
    StepThroughTheQueue(loop);
    EXPECT_TRUE(still.hovers.empty());
    // The Nones are left in the list here; only Cancel is looked for, the command this screen
    // gives for a right click.
    EXPECT_EQ(std::count(still.commands.begin(), still.commands.end(), GameCommand::Cancel), 0);

    context.preferences.mouse = MouseMode::Point;
    // What was heard while the mouse turned the box is dropped, so the whole list can be compared.
    still.commands.clear();
    rightClick();
    StepThroughTheQueue(loop);
    // Events without a command arrive as None in numbers that do not matter here, so they are
    // removed before the comparison.
    std::erase(still.commands, GameCommand::None);
    EXPECT_EQ(still.commands, std::vector{GameCommand::Cancel}) << "once, for the release";
    // The loop has to ask the top screen for the command at each click, so a changed answer takes
    // effect with the next one.
    still.rightClick = GameCommand::PauseMenu;
    rightClick();
    StepThroughTheQueue(loop);
    EXPECT_EQ(still.commands.back(), GameCommand::PauseMenu) << "play's way back is the pause";
    // A key being captured takes nothing but a key.
    context.keyCaptureActive = true;
    still.commands.clear();
    rightClick();
    StepThroughTheQueue(loop);
    std::erase(still.commands, GameCommand::None);
    EXPECT_TRUE(still.commands.empty());
    context.keyCaptureActive = false;

    // Moving with no button held hovers; held, it drags.
    PushMotion(30, 40);
    // From here to the release the left button is held, so the motion to 32, 41 is part of a press
    // and must not reach PointerHovered.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40);
    PushMotion(32, 41);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 32, 41);
    PushMotion(60, 70);
    StepThroughTheQueue(loop);
    // The list holds every hover since the test began. It also shows that nothing hovered while
    // the mouse turned the box.
    EXPECT_EQ(still.hovers, (std::vector<std::pair<int, int>>{{30, 40}, {60, 70}}));

    // A hover that changed nothing draws nothing; one that selected another item is shown.
    loop.Step();
    loop.Step();
    // The two steps above let the frames owed by the click and the motions be drawn first, so what
    // follows starts from a settled count.
    const int frames = still.frames;
    PushMotion(61, 70);
    loop.Step();
    StepWithALateEvent(loop);
    EXPECT_EQ(still.frames, frames);
    // The same kind of motion, one pixel further on, now changes the picture and brings two
    // frames, as a bound key does.
    still.hoverChangesPicture = true;
    PushMotion(62, 70);
    loop.Step();
    loop.Step();
    loop.Step();
    EXPECT_EQ(still.frames, frames + 2);
}

TEST_F(MessageLoopTest, WithUndoOffCtrlZAndCtrlYGiveNothing) {
    stack.Push(movingId);
    CountingScreen& play = ScreenOf(movingId);
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    for (const bool undo : {true, false}) {
        // Changed while the loop is running: the preference has to be read when the key arrives,
        // not when the loop was made.
        context.preferences.undo = undo;
        play.commands.clear();
        PushKey(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL);
        PushKey(SDL_SCANCODE_Y, SDLK_y, KMOD_LCTRL);
        StepThroughTheQueue(loop);
        std::erase(play.commands, GameCommand::None);
        const std::vector<GameCommand> expected =
            undo ? std::vector{GameCommand::Undo, GameCommand::Redo} : std::vector<GameCommand>{};
        EXPECT_EQ(play.commands, expected) << "undo " << (undo ? "on" : "off");
    }
}

TEST_F(MessageLoopTest, F1OpensTheHelpOnlyWhenItIsOnAndFreeAndTheNextKeyOnlyClosesIt) {
    stack.Push(stillId);
    CountingScreen& menu = ScreenOf(stillId);
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    struct Case {
        bool help;
        // Serves both as the index into the bound keys and as the number of the command, which is
        // why it can be cast to GameCommand below.
        int f1Binding; // the command bound to F1, or -1
        bool opens;
    };
    const Case cases[] = {{true, -1, true}, {false, -1, false}, {true, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "help " << c.help << ", F1 bound to " << c.f1Binding);
        // Restored for each case, so an F1 binding does not carry over into the next.
        context.config = DefaultConfig();
        context.preferences.help = c.help;
        if (c.f1Binding >= 0) {
            context.config.controls.keys[c.f1Binding].keyCode = vk::F1;
        }
        menu.commands.clear();
        PushKey(SDL_SCANCODE_F1, SDLK_F1);
        StepThroughTheQueue(loop);
        EXPECT_EQ(context.helpShown, c.opens);
        // Down, bound to MoveDown, closes an open help and reaches the menu only when none was.
        PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN);
        StepThroughTheQueue(loop);
        EXPECT_FALSE(context.helpShown);
        std::erase(menu.commands, GameCommand::None);
        // Worked through: with the help open both keys are used up and the list is empty; with the
        // help off F1 gives nothing and Down gives MoveDown; with F1 bound to command 3 the list
        // is command 3, then MoveDown.
        std::vector<GameCommand> expected;
        if (c.f1Binding >= 0) {
            expected.push_back(static_cast<GameCommand>(c.f1Binding));
        }
        if (!c.opens) {
            expected.push_back(GameCommand::MoveDown);
        }
        EXPECT_EQ(menu.commands, expected);
    }
}

TEST_F(MessageLoopTest, GOnTheHelpClosesItAndOpensTheGuideAndNoOtherKeyDoes) {
    stack.Push(stillId);
    CountingScreen& menu = ScreenOf(stillId);
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    context.preferences.help = true;
    for (const bool guide : {false, true}) {
        SCOPED_TRACE(guide ? "G" : "Down");
        // Made anew in each pass and gone at its end, so each pass looks at viewers of its own.
        test::FakeViewers viewers({"yelp"});
        menu.commands.clear();
        PushKey(SDL_SCANCODE_F1, SDLK_F1);
        StepThroughTheQueue(loop);
        // Fatal when the help is not up, since the second key would then test nothing about
        // closing it.
        ASSERT_TRUE(context.helpShown);
        if (guide) {
            PushKey(SDL_SCANCODE_G, SDLK_g);
        } else {
            PushKey(SDL_SCANCODE_DOWN, SDLK_DOWN);
        }
        StepThroughTheQueue(loop);
        EXPECT_FALSE(context.helpShown);
        std::erase(menu.commands, GameCommand::None);
        // Neither F1 nor the key that closed the help may reach the menu. Down would have given
        // MoveDown there.
        EXPECT_TRUE(menu.commands.empty());
        if (guide) {
            // The record is the program started followed by its argument.
            EXPECT_EQ(viewers.WaitForRecord(), (std::vector<std::string>{"yelp", "help:kradin"}));
        } else {
            EXPECT_EQ(viewers.RecordNow(), std::nullopt);
        }
    }
    // Without the help, G is only a key.
    context.preferences.help = false;
    // With the help preference off and no F1 pressed, G arrives at the menu directly and must
    // start no viewer.
    test::FakeViewers viewers({"yelp"});
    PushKey(SDL_SCANCODE_G, SDLK_g);
    StepThroughTheQueue(loop);
    EXPECT_EQ(viewers.RecordNow(), std::nullopt);
}
TEST_F(MessageLoopTest, TheTileNumbersKeyReachesPlayOnlyWhileTheOptionIsOn) {
    stack.Push(movingId);
    CountingScreen& play = ScreenOf(movingId);
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    constexpr GameCommand toggle = GameCommand::ToggleTileNumbers;
    struct Case {
        const char* what;
        bool tileNumbers;
        const char* tileNumbersKey;
        // The key code bound to RotateUp for the case. 'W' leaves N free; 'N' takes it, and the
        // binding then comes before the tile numbers key.
        int boundToRotateUp;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        Uint16 modifiers;
        std::vector<GameCommand> expected;
    };
    const std::vector<Case> cases = {
        {"on", true, "N", 'W', SDL_SCANCODE_N, SDLK_n, KMOD_NONE, {toggle}},
        {"off", false, "N", 'W', SDL_SCANCODE_N, SDLK_n, KMOD_NONE, {}},
        {"with Ctrl", true, "N", 'W', SDL_SCANCODE_N, SDLK_n, KMOD_LCTRL, {}},
        {"another key", true, "N", 'W', SDL_SCANCODE_M, SDLK_m, KMOD_NONE, {}},
        {"a key of its own", true, "F5", 'W', SDL_SCANCODE_F5, SDLK_F5, KMOD_NONE, {toggle}},
        {"N then is a key like any", true, "F5", 'W', SDL_SCANCODE_N, SDLK_n, KMOD_NONE, {}},
        // A key bound in the controls keeps its command.
        {"bound", true, "N", 'N', SDL_SCANCODE_N, SDLK_n, KMOD_NONE, {GameCommand::RotateUp}},
    };
    for (const Case& c : cases) {
        context.preferences.tileNumbers = c.tileNumbers;
        context.preferences.tileNumbersKey = c.tileNumbersKey;
        // The command's number is its index into the bound keys. Each case writes this entry, so
        // no binding is left over from the one before.
        context.config.controls.keys[static_cast<int>(GameCommand::RotateUp)].keyCode =
            c.boundToRotateUp;
        play.commands.clear();
        PushKey(c.scancode, c.keycode, c.modifiers);
        StepThroughTheQueue(loop);
        std::erase(play.commands, GameCommand::None);
        EXPECT_EQ(play.commands, c.expected) << c.what;
    }

    // Any other screen hears nothing of it.
    context.config.controls = DefaultConfig().controls;
    context.preferences.tileNumbers = true;
    context.preferences.tileNumbersKey = "N";
    // The option is on and N is its key, so what keeps the command away is the still screen's own
    // answer, ShowsTileNumbers being false.
    stack.Push(stillId);
    CountingScreen& still = ScreenOf(stillId);
    PushKey(SDL_SCANCODE_N, SDLK_n, KMOD_NONE);
    StepThroughTheQueue(loop);
    std::erase(still.commands, GameCommand::None);
    EXPECT_TRUE(still.commands.empty());
}

TEST_F(MessageLoopTest, TheGameCodeKeyReachesOnlyTheScreenThatTakesCodesWhileTheOptionIsOn) {
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    constexpr GameCommand enter = GameCommand::EnterGameCode;
    struct Case {
        const char* what;
        bool gameCodes;
        // The screen pushed for the case and popped after it. The still one takes game codes and
        // the moving one does not, so "in play" differs from "on" in nothing else.
        ScreenId top;
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        Uint16 modifiers;
        std::vector<GameCommand> expected;
    };
    const std::vector<Case> cases = {
        {"on", true, stillId, SDLK_g, SDL_SCANCODE_G, KMOD_NONE, {enter}},
        {"off", false, stillId, SDLK_g, SDL_SCANCODE_G, KMOD_NONE, {}},
        {"with Alt", true, stillId, SDLK_g, SDL_SCANCODE_G, KMOD_LALT, {}},
        {"in play", true, movingId, SDLK_g, SDL_SCANCODE_G, KMOD_NONE, {}},
    };
    for (const Case& c : cases) {
        context.preferences.gameCodes = c.gameCodes;
        stack.Push(c.top);
        CountingScreen& top = ScreenOf(c.top);
        // The same screen object serves several cases, so its earlier commands are dropped before
        // the key is sent.
        top.commands.clear();
        PushKey(c.scancode, c.keycode, c.modifiers);
        StepThroughTheQueue(loop);
        std::erase(top.commands, GameCommand::None);
        EXPECT_EQ(top.commands, c.expected) << c.what;
        stack.Pop();
    }

    // The tile numbers key, set to G, keeps G in play.
    context.preferences.tileNumbers = true;
    // The last case left gameCodes on, so both options now want G. Play takes no codes, and G
    // there has to give the tile numbers command.
    context.preferences.tileNumbersKey = 'G';
    stack.Push(movingId);
    CountingScreen& play = ScreenOf(movingId);
    play.commands.clear();
    PushKey(SDL_SCANCODE_G, SDLK_g, KMOD_NONE);
    StepThroughTheQueue(loop);
    std::erase(play.commands, GameCommand::None);
    EXPECT_EQ(play.commands, std::vector<GameCommand>{GameCommand::ToggleTileNumbers});
}

TEST_F(MessageLoopTest, AHeldPadButtonRepeatsOnAStillScreenWithoutAnyEvent) {
    MessageLoop loop = MakeLoop(FramePacer::Unpaced());
    CountingScreen& still = ScreenOf(stillId);
    loop.Step();
    loop.Step();
    // The pad event is pushed by hand, so no controller has to be connected.
    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    Push(button);
    loop.Step();
    EXPECT_EQ(still.commands.back(), GameCommand::MoveDown);
    loop.Step(); // the frames that show it
    loop.Step();
    const int frames = still.frames;
    // A loop that forgot the held button would sleep until this late event.
    std::thread late([] {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        PushOther();
    });
    // Timed from after the frames that showed the press, so part of the delay may already be over
    // when the waiting begins.
    const auto start = std::chrono::steady_clock::now();
    loop.Step();
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(still.commands.back(), GameCommand::MoveDown) << "repeated";
    // The 100 milliseconds allow for the time between the press and the start of the timing. Only
    // a lower limit is checked, so a slow machine does not fail here.
    EXPECT_GE(waited, std::chrono::milliseconds(PadInput::repeatDelay - 100));
    EXPECT_EQ(still.frames, frames) << "the repeat came without a frame before it";
    // The late event has to be queued before the next step, or its None could turn up in the
    // counts taken after the button is let go.
    late.join();
    loop.Step(); // the late event

    button.type = SDL_CONTROLLERBUTTONUP;
    Push(button);
    loop.Step();
    loop.Step();
    loop.Step();
    // Taken after three steps, when the release and its frames are behind, so the next command can
    // only be the late event's or a repeat.
    const std::size_t commands = still.commands.size();
    StepWithALateEvent(loop);
    // Exactly one command more, that of the late event. A repeat would add another or be the last
    // in the list.
    ASSERT_EQ(still.commands.size(), commands + 1);
    EXPECT_EQ(still.commands.back(), GameCommand::None) << "let go: no more repeats";
}

} // namespace
} // namespace kradin
