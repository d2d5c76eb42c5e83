#pragma once

#include <memory>
#include <vector>

struct _SDL_GameController;

namespace kradin {

// SDL's game controllers, while the player wants them: each is opened as SDL reports it, at the
// start or when it is plugged in, and closed when it is pulled out. Until one is opened, SDL
// reports none of its buttons or sticks.
class Gamepads {
public:
    // Starts SDL's game controller support; nothing when it cannot start here.
    static std::unique_ptr<Gamepads> Start();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // A controller came, by SDL's device index.
    void Added(int deviceIndex);
    // A controller went, by SDL's instance id.
    void Removed(int instanceId);

private:
    Gamepads() = default;

    std::vector<_SDL_GameController*> open_;
};

} // namespace kradin
