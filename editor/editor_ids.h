#pragma once

namespace kradin {

// Command and control numbers of the editor's windows. The menu and the keyboard shortcuts
// carry different numbers for the same action; the event tables send both to one handler.
enum EditorId : int {
    // Menu items.
    menuFileNew = 2000,
    menuFileOpen,
    menuFileSave,
    menuFileSaveAs,
    menuExit,
    menuSetDimensions,
    menuSetInformation,
    menuAbout,

    // Keyboard shortcuts.
    keyNew = 2100,
    keyOpen,
    keySave,
    keySaveAs,
    keySetDimensions,
    keySetInformation,
    keyAbout,

    // The editor's own commands beyond the original menus take numbers from 3000 to 3049 (menu
    // items must stay below 32767).
    menuEditPaste = 3000,
    firstRecentFile = 3001, // File > Recent: the latest puzzle first
    lastRecentFile = 3005,

    // Main window: side buttons (side i is firstSideButton + i) and dimension boxes.
    firstSideButton = 1003,
    lastSideButton = 1008,
    widthBox = 1009,
    heightBox = 1010,
    depthBox = 1011,

    // Set Dimensions: a radio button's value is its number less the group's offset.
    firstWidthButton = 1015,
    lastWidthButton = 1029,
    firstHeightButton = 1030,
    lastHeightButton = 1044,
    firstDepthButton = 1045,
    lastDepthButton = 1059,
    widthButtonOffset = 1013,
    heightButtonOffset = 1028,
    depthButtonOffset = 1043,

    // Set Information.
    nameBox = 1060,
    descriptionBox = 1061,
    versionNumberBox = 1062,
    firstFlagBox = 1063, // ten check boxes: the eight version flags, Internal, Sudoku
    resolutionWidthBox = 1073,
    resolutionHeightBox = 1074,
    resolutionDepthBox = 1075,

    // 3000 to 3099 number what the editor has beyond its original windows (the toolkit takes no
    // menu item above 32766): 3000 to 3049 the file and edit conveniences, 3050 to 3099 the
    // 3-D preview and test play.
    menuPlay = 3050,
    menuPreview = 3051,
    previewWindow = 3052,
    previewCanvas = 3053,
    menuGuide = 3054, // Help > User Guide

    // 3100 to 3149: Settings > Author Tools and the commands it brings.
    menuAuthorTools = 3100,
    menuUndo,
    menuRedo,
    menuPlacePicture,
    menuSplitPicture,
    // Place Picture.
    placeCanvas,
    placeTurnLeft,
    placeTurnRight,
    placeMirror,
    placeFit,
    placeFill,
    placeInside,
    placeBarColour,
    // Split Picture Over Sides.
    splitPanorama,
    splitCubeMap,
    splitEverySide,
    splitFollowShape,
};

} // namespace kradin
