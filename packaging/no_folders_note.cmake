# Run by CPack on the staged files of every package, before it packs them:
# the note of the folders that `cmake --install` made (all of them, in a
# staging folder) is for README's removal lines, not for a package.
file(GLOB_RECURSE notes "${CPACK_TEMPORARY_DIRECTORY}/*/folders-made")
if(notes)
  file(REMOVE ${notes})
endif()
