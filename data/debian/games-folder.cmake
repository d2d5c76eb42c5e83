# Run by cpack before it makes the Debian package: Debian keeps the programs of a game in
# /usr/games, so the package moves them there from the install's bin/. The game finds its data
# beside that folder as from bin/.
set(staged ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(RENAME ${staged}/bin ${staged}/games)
