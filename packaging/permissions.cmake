# CPack's pre-build script: each staged file its shipped permissions, whatever the umask;
# folders and programs (bin/, .exe) executable, nothing else.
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
