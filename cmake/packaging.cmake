# What `cmake --install` puts in place, and the packages CPack makes of it:
#   static build (musl presets):    a .tar.gz of the self-contained binary;
#   dynamic build (dynamic preset): a .deb, as Debian builds its own tools;
#   Windows (windows preset):       a .zip and an .msi.
# Every package carries the licence and the third-party notices.

find_program(GZIP gzip REQUIRED)
# gzip -n: no name and no time in the header, so the bytes are reproducible.
function(rectangle_gzip input output)
  add_custom_command(OUTPUT ${output} COMMAND ${GZIP} -9nc ${input} > ${output} DEPENDS ${input})
endfunction()

configure_file(docs/rectangle.1.in rectangle.1 @ONLY)

if(WIN32)
  # A flat folder, as Windows users expect: the program, its licence and
  # notices, the README and the manual as a web page.
  set(RECTANGLE_DOC_DIR .)
  install(TARGETS rectangle RUNTIME DESTINATION .)
  find_program(MANDOC mandoc REQUIRED)
  add_custom_command(OUTPUT rectangle.html COMMAND ${MANDOC} -T html rectangle.1 > rectangle.html
                     DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/rectangle.1)
  add_custom_target(rectangle_manual ALL DEPENDS rectangle.html)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/rectangle.html DESTINATION .)
else()
  set(RECTANGLE_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
  install(TARGETS rectangle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  rectangle_gzip(rectangle.1 ${CMAKE_CURRENT_BINARY_DIR}/rectangle.1.gz)
  add_custom_target(rectangle_man ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/rectangle.1.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/rectangle.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES completions/rectangle.bash
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME rectangle)
  # Where each shell looks: zsh searches share/zsh/site-functions under
  # /usr/local, but a distribution's package puts its functions in Debian's
  # vendor-completions, which is the one of the two that Debian's zsh reads.
  if(RECTANGLE_STATIC)
    set(zsh_completions ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
  else()
    set(zsh_completions ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
  endif()
  install(FILES completions/_rectangle DESTINATION ${zsh_completions})
  install(FILES completions/rectangle.fish
          DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
endif()
install(FILES README.md DESTINATION ${RECTANGLE_DOC_DIR})
if(WIN32)
  # Text files that open with a double click.
  install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES THIRD-PARTY-NOTICES DESTINATION . RENAME THIRD-PARTY-NOTICES.txt)
elseif(RECTANGLE_STATIC)
  install(FILES LICENSE THIRD-PARTY-NOTICES DESTINATION ${RECTANGLE_DOC_DIR})
else()
  install(FILES THIRD-PARTY-NOTICES DESTINATION ${RECTANGLE_DOC_DIR})
  # What Debian asks of every package: the licence in a machine-readable
  # copyright file, and the changelog, compressed.
  rectangle_gzip(${PROJECT_SOURCE_DIR}/packaging/debian/changelog
                 ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  add_custom_target(rectangle_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  install(FILES packaging/debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
          DESTINATION ${RECTANGLE_DOC_DIR})
  # The hints lintian gives that come from the machine code rather than from
  # anything to mend, each with its reason.
  install(FILES packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME rectangle)
endif()

set(CPACK_PACKAGE_NAME rectangle)
set(CPACK_PACKAGE_VENDOR "the rectangle developers")
set(CPACK_PACKAGE_CONTACT "rectangle developers <rectangle@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print the area and the perimeter of a rectangle")
set(CPACK_PACKAGE_FILE_NAME
    "${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_STRIP_FILES ON)
# One compression thread: the same bytes whatever the machine's cores.
set(CPACK_THREADS 1)

if(WIN32)
  set(CPACK_GENERATOR "ZIP;External")
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/packaging/windows/make_msi.cmake)
  # What the script needs; CPack hands every CPACK_ variable on to it.
  set(CPACK_RECTANGLE_WXS_TEMPLATE ${PROJECT_SOURCE_DIR}/packaging/windows/rectangle.wxs.in)
  set(CPACK_RECTANGLE_VERSION ${PROJECT_VERSION})
  # Ties every version of the product together, so that a later one
  # replaces an earlier one. Never change it.
  set(CPACK_RECTANGLE_UPGRADE_CODE "6F4C3A52-3E0B-4C1D-9E57-2B8A5D7C9F10")
elseif(RECTANGLE_STATIC)
  set(CPACK_GENERATOR TGZ)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # Debian's name for the target, not the build machine's.
  set(debian_architectures x86_64 amd64 i686 i386 aarch64 arm64 arm armhf s390x s390x)
  list(FIND debian_architectures ${CMAKE_SYSTEM_PROCESSOR} index)
  if(index GREATER_EQUAL 0)
    math(EXPR index "${index} + 1")
    list(GET debian_architectures ${index} CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  endif()
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
  # The summary comes first; these are the lines of the long description.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "rectangle takes the two side lengths of a rectangle as the options -s1 and
-s2 and prints its exact area and perimeter, one labelled line each. A bad
command line gets a one-line diagnostic and the help listing.")
endif()
include(CPack)
