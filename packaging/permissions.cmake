# Run by CPack on the staged files before it packs them: each gets the
# permissions it ships with, whatever the builder's umask. Folders and
# programs (bin/, .exe) are executable, everything else is not.
set(read_write OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(executable ${read_write} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path IN LISTS staged ITEMS "${CPACK_TEMPORARY_DIRECTORY}")
  if(IS_SYMLINK "${path}")
    continue()
  elseif(IS_DIRECTORY "${path}" OR path MATCHES "/bin/[^/]+$|\\.exe$")
    file(CHMOD "${path}" PERMISSIONS ${executable})
  else()
    file(CHMOD "${path}" PERMISSIONS ${read_write})
  endif()
endforeach()
