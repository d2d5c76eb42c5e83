#pragma once

#include "game/menus/controller_settings_screen.h"
#include "game/menus/credits_screen.h"
#include "game/menus/game_settings_screen.h"
#include "game/menus/main_menu_screen.h"
#include "game/menus/options_menu_screen.h"
#include "game/menus/pause_menu_screen.h"
#include "game/menus/prompt_screens.h"
#include "game/menus/puzzle_select_screen.h"
#include "game/menus/sound_settings_screen.h"
