// The least a program does to show one frame in the game's window: SDL2, a borderless window at
// (0, 0) with an OpenGL 3.3 core context, one cleared frame presented, and out. The baseline the
// game's start-up is measured against.
//
// Usage: kradin_bare_window WIDTH HEIGHT [--full-screen]
//   --full-screen  a desktop-sized window, as the game makes for its full-screen setting
// As the game does, it writes the moment its frame was shown, in nanoseconds of the system
// clock, into the file KRADIN_FIRST_FRAME_STAMP names, when it is set.

#include <SDL.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

static void StampFirstFrame() {
    const char* path = std::getenv("KRADIN_FIRST_FRAME_STAMP");
    if (path == nullptr || *path == '\0') {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (FILE* stamp = std::fopen(path, "w")) {
        std::fprintf(stamp, "%lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(stamp);
    }
}

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT [--full-screen]\n", argv[0]);
        return 2;
    }
    SDL_Rect area{0, 0, std::atoi(argv[1]), std::atoi(argv[2])};
    const bool fullScreen = argc > 3 && std::strcmp(argv[3], "--full-screen") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS;
    if (fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_GetDisplayBounds(0, &area);
    }
    SDL_Window* window = SDL_CreateWindow("bare", area.x, area.y, area.w, area.h, flags);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    StampFirstFrame();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
