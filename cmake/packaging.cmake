# What `cmake --install` puts in place, and CPack's packages of it: a .tar.gz of the binary on
# musl, a .zip and an .msi for Windows (the .deb: debian/).

execute_process(COMMAND date -u -d @${changelog_Timestamp} +%F
                OUTPUT_VARIABLE RECTANGLE_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
# The entry's year: LICENSE's years cover it, debian/copyright's agree.
string(SUBSTRING ${RECTANGLE_RELEASE_DATE} 0 4 year)
file(STRINGS LICENSE license REGEX "^Copyright " LIMIT_COUNT 1)
file(STRINGS debian/copyright debian REGEX "^Copyright: " LIMIT_COUNT 1)
string(REPLACE "Copyright (c) " "Copyright: " license "${license}")
string(REGEX MATCHALL "[0-9][0-9][0-9][0-9]" years "${license}")
list(GET years 0 first)
list(GET years -1 last)
if(year LESS first OR year GREATER last OR NOT license STREQUAL debian)
  message(FATAL_ERROR "the newest changelog entry is of ${year}: LICENSE's years must cover it "
                      "(${license}), and be debian/copyright's (${debian})")
endif()
configure_file(docs/rectangle.1.in rectangle.1 @ONLY)

# Folders the install makes for its files get these; parents follow the umask README's line sets.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # A flat folder, as Windows users expect, the manual as a web page.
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
  install(TARGETS rectangle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # gzip -n: no name and no time in the header, so the bytes are reproducible.
  find_program(GZIP gzip REQUIRED)
  add_custom_command(OUTPUT rectangle.1.gz COMMAND ${GZIP} -9nc rectangle.1 > rectangle.1.gz
                     DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/rectangle.1)
  add_custom_target(rectangle_man ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/rectangle.1.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/rectangle.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # Where each shell looks under /usr/local and other prefixes.
  install(FILES completions/rectangle.bash RENAME rectangle
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
  install(FILES completions/_rectangle DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
  install(FILES completions/rectangle.fish
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  install(FILES README.md LICENSE THIRD-PARTY-NOTICES DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME rectangle)
set(CPACK_PACKAGE_VENDOR "the rectangle developers")
set(CPACK_PACKAGE_CONTACT "rectangle developers <rectangle@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print the area and the perimeter of a rectangle")
# The processor in the name: a cross build's row's, else this machine's.
if(NOT RECTANGLE_PACKAGE_PROCESSOR)
  set(RECTANGLE_PACKAGE_PROCESSOR ${CMAKE_SYSTEM_PROCESSOR})
endif()
set(CPACK_PACKAGE_FILE_NAME
    "${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${RECTANGLE_PACKAGE_PROCESSOR}")
set(CPACK_STRIP_FILES ON)
# One compression thread: the same bytes whatever the machine's cores.
set(CPACK_THREADS 1)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
  set(CPACK_GENERATOR "ZIP;External")
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/windows/make_msi.cmake)
  set(CPACK_RECTANGLE_WXS_TEMPLATE ${PROJECT_SOURCE_DIR}/packaging/windows/rectangle.wxs.in)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_RECTANGLE_MSI_ARCH x64)
  else()
    set(CPACK_RECTANGLE_MSI_ARCH x86)
  endif()
elseif(RECTANGLE_MUSL_TRIPLE)
  set(CPACK_GENERATOR TGZ)
endif()
if(CPACK_GENERATOR)
  # The same permissions whatever the builder's umask.
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/permissions.cmake)
  include(CPack)
endif()
