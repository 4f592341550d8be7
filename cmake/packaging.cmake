# What `cmake --install` puts in place, and the packages CPack makes of it:
# the static binary on musl goes into a .tar.gz, and Windows into a .zip and
# an .msi. `cmake --install` and the .tar.gz share one layout, for
# /usr/local or any prefix. The .deb is Debian's own build's (debian/).
# Every package carries the licence and the third-party notices.

find_program(GZIP gzip REQUIRED)

# The Debian changelog names the version too: it must be this one. Its
# entry dates the release, and so the manual.
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
foreach(field Version Timestamp)
  execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l debian/changelog -S ${field}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE changelog_${field}
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(NOT changelog_Version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is version ${changelog_Version}: "
                      "add an entry for version ${PROJECT_VERSION} (VERSION)")
endif()
set(build_time "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${changelog_Timestamp})
string(TIMESTAMP RECTANGLE_RELEASE_DATE "%Y-%m-%d" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${build_time}")
configure_file(docs/rectangle.1.in rectangle.1 @ONLY)

# Folders that the install makes for its files get these permissions; the
# parents it makes along the way follow the umask, so README's install line
# sets one (a package's are set again before packing, for what else made
# them).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # A flat folder, as Windows users expect: the program, its licence and
  # notices, the README and the manual as a web page.
  install(TARGETS rectangle RUNTIME DESTINATION .)
  find_program(MANDOC mandoc REQUIRED)
  add_custom_command(OUTPUT rectangle.html COMMAND ${MANDOC} -T html rectangle.1 > rectangle.html
                     DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/rectangle.1)
  add_custom_target(rectangle_manual ALL DEPENDS rectangle.html)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/rectangle.html README.md DESTINATION .)
  # Text files that open with a double click.
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES THIRD-PARTY-NOTICES DESTINATION . RENAME THIRD-PARTY-NOTICES.txt)
else()
  set(man_folder ${CMAKE_INSTALL_MANDIR}/man1)
  # Where each shell looks under /usr/local and other prefixes.
  set(bash_folder ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  set(zsh_folder ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
  set(fish_folder ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  install(TARGETS rectangle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # gzip -n: no name and no time in the header, so the bytes are reproducible.
  add_custom_command(OUTPUT rectangle.1.gz COMMAND ${GZIP} -9nc rectangle.1 > rectangle.1.gz
                     DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/rectangle.1)
  add_custom_target(rectangle_man ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/rectangle.1.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/rectangle.1.gz DESTINATION ${man_folder})
  install(FILES completions/rectangle.bash DESTINATION ${bash_folder} RENAME rectangle)
  install(FILES completions/_rectangle DESTINATION ${zsh_folder})
  install(FILES completions/rectangle.fish DESTINATION ${fish_folder})
  install(FILES README.md LICENSE THIRD-PARTY-NOTICES DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME rectangle)
set(CPACK_PACKAGE_VENDOR "the rectangle developers")
set(CPACK_PACKAGE_CONTACT "rectangle developers <rectangle@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print the area and the perimeter of a rectangle")
# The processor in the .tar.gz's name: for another architecture, its column
# of packaging/architectures.txt, which the toolchain file reads (armel and
# armhf are both arm); this machine's processor otherwise.
if(NOT RECTANGLE_PACKAGE_PROCESSOR)
  set(RECTANGLE_PACKAGE_PROCESSOR ${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGE_FILE_NAME
    "${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${RECTANGLE_PACKAGE_PROCESSOR}")
set(CPACK_STRIP_FILES ON)
# One compression thread: the same bytes whatever the machine's cores.
set(CPACK_THREADS 1)
# A <package>.sha256 beside each package, to check a download against.
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  set(CPACK_GENERATOR "ZIP;External")
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/windows/make_msi.cmake)
  # What the script needs; CPack hands every CPACK_ variable on to it.
  set(CPACK_RECTANGLE_WXS_TEMPLATE ${PROJECT_SOURCE_DIR}/packaging/windows/rectangle.wxs.in)
  set(CPACK_RECTANGLE_VERSION ${PROJECT_VERSION})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_RECTANGLE_MSI_ARCH x64)
  else()
    set(CPACK_RECTANGLE_MSI_ARCH x86)
  endif()
elseif(RECTANGLE_MUSL_TRIPLE)
  set(CPACK_GENERATOR TGZ)
endif()
# The C library linked dynamically ships in the .deb alone.
if(CPACK_GENERATOR)
  # The same permissions whatever the builder's umask, after any other script.
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/permissions.cmake)
  include(CPack)
endif()
