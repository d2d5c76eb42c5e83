#include "platform/window/gamepads.h"

#include <SDL.h>

#include <algorithm>

namespace kradin {

std::unique_ptr<Gamepads> Gamepads::Start() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return nullptr;
    }
    // Controllers already plugged in are reported as added when the loop first looks.
    return std::unique_ptr<Gamepads>(new Gamepads());
}

Gamepads::~Gamepads() {
    for (SDL_GameController* controller : open_) {
        SDL_GameControllerClose(controller);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Added(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (SDL_GameControllerFromInstanceID(id) != nullptr) {
        return; // reported twice: at the start and by its plug
    }
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
        open_.push_back(controller);
    }
}

void Gamepads::Removed(int instanceId) {
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(instanceId);
    const auto found = std::find(open_.begin(), open_.end(), controller);
    if (controller == nullptr || found == open_.end()) {
        return;
    }
    SDL_GameControllerClose(controller);
    open_.erase(found);
}

} // namespace kradin
