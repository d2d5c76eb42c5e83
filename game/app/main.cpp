#include "game/app/command_line.h"
#include "game/app/game_start.h"

#include <SDL.h>

// KradinWin plays in the folder it is started in; kradin, the game as installed, in the player's
// game folder.
#ifdef KRADIN_PLAYER_FOLDER_START
constexpr kradin::StartFolder bareStart = kradin::StartFolder::Player;
#else
constexpr kradin::StartFolder bareStart = kradin::StartFolder::Working;
#endif

int main(int argc, char** argv) {
    std::optional<kradin::PlayRequest> play;
    if (const auto exitCode = kradin::EnterGameFolder(argc, argv, bareStart, play)) {
        return *exitCode;
    }
    const int code = kradin::RunGame(play);
    SDL_Quit();
    return code;
}
