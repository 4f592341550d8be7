# Run by CPack on the staged files of the .deb, before it packs them:
# turns the layout that `cmake --install` gives into the one Debian asks of
# its own packages.
#   - zsh's functions go to vendor-completions, the one folder of the two
#     that Debian's zsh reads (site-functions is for /usr/local);
#   - the licence goes into the machine-readable copyright file, beside
#     the changelog, compressed;
#   - lintian's overrides, each with its reason.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(debian "${CPACK_RECTANGLE_DEBIAN_DIR}")
set(doc "${usr}/share/doc/rectangle")

file(MAKE_DIRECTORY "${usr}/share/zsh/vendor-completions")
file(RENAME "${usr}/share/zsh/site-functions/_rectangle"
     "${usr}/share/zsh/vendor-completions/_rectangle")
file(REMOVE_RECURSE "${usr}/share/zsh/site-functions")

file(REMOVE "${doc}/LICENSE")
file(COPY "${debian}/copyright" DESTINATION "${doc}")
# gzip -n: no name and no time in the header, so the bytes are reproducible.
execute_process(COMMAND "${CPACK_RECTANGLE_GZIP}" -9nc "${debian}/changelog"
                OUTPUT_FILE "${doc}/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)

file(MAKE_DIRECTORY "${usr}/share/lintian/overrides")
file(COPY_FILE "${debian}/lintian-overrides" "${usr}/share/lintian/overrides/rectangle")
