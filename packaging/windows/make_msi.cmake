# The .msi of the files CPack staged (its External generator runs this): wixl builds it, msibuild
# adds what wixl cannot say (the folder on the system PATH, fixed summary information), both in
# UTC with the clock stopped at SOURCE_DATE_EPOCH (a running one would stamp a slower machine's
# file later): the same sources, the same bytes.
cmake_minimum_required(VERSION 3.25)
find_program(WIXL wixl REQUIRED)
find_program(MSIBUILD msibuild REQUIRED)
find_program(FAKETIME faketime REQUIRED)
find_program(TOUCH touch REQUIRED)
string(TIMESTAMP epoch "%s" UTC) # CMake's time is SOURCE_DATE_EPOCH where it is set
string(TIMESTAMP build_time "%Y-%m-%d %H:%M:%S" UTC)
set(stopped ${CMAKE_COMMAND} -E env TZ=UTC ${FAKETIME} -f ${build_time})

# x86 installs into the 32-bit Program Files, with codes of its own (the 64-bit ones as they
# were); both share the upgrade code: one replaces the other, whichever comes later.
set(version ${CPACK_PACKAGE_VERSION})
set(arch ${CPACK_RECTANGLE_MSI_ARCH})
set(PROGRAM_FILES ProgramFiles64Folder)
set(win64 yes)
set(template_platform x64)
set(code_prefix "")
if(arch STREQUAL "x86")
  set(PROGRAM_FILES ProgramFilesFolder)
  set(win64 no)
  set(template_platform Intel)
  set(code_prefix "x86 ")
endif()
file(READ ${CPACK_RECTANGLE_WXS_TEMPLATE} template)
if(NOT template MATCHES "UpgradeCode=\"([0-9A-F-]+)\"")
  message(FATAL_ERROR "no UpgradeCode in ${CPACK_RECTANGLE_WXS_TEMPLATE}")
endif()
set(upgrade_code ${CMAKE_MATCH_1})
# Codes derived from it: the same for the same version and file.
function(derived_guid name out)
  string(UUID guid NAMESPACE ${upgrade_code} NAME ${name} TYPE SHA1 UPPER)
  set(${out} ${guid} PARENT_SCOPE)
endfunction()
derived_guid("product ${code_prefix}${version}" PRODUCT_CODE)
derived_guid("package ${code_prefix}${version}" PACKAGE_CODE)
set(VERSION ${version})

set(staged ${CPACK_TEMPORARY_DIRECTORY})
file(GLOB files RELATIVE ${staged} ${staged}/*)
list(SORT files)
set(COMPONENTS "")
set(COMPONENT_REFS "")
set(index 0)
foreach(file IN LISTS files)
  math(EXPR index "${index} + 1")
  derived_guid("file ${code_prefix}${file}" guid)
  string(APPEND COMPONENTS
    "          <Component Id=\"c${index}\" Guid=\"${guid}\" Win64=\"${win64}\">\n"
    "            <File Id=\"f${index}\" Name=\"${file}\" Source=\"${file}\" KeyPath=\"yes\"/>\n"
    "          </Component>\n")
  string(APPEND COMPONENT_REFS "      <ComponentRef Id=\"c${index}\"/>\n")
  if(file STREQUAL "rectangle.exe") # its component carries the PATH entry too
    set(program_component c${index})
  endif()
  # The cabinet keeps each file's time.
  execute_process(COMMAND ${TOUCH} -d @${epoch} ${staged}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(NOT program_component)
  message(FATAL_ERROR "rectangle.exe is not among the staged files: ${files}")
endif()

set(work ${CPACK_TOPLEVEL_DIRECTORY}/msi)
file(MAKE_DIRECTORY ${work})
configure_file(${CPACK_RECTANGLE_WXS_TEMPLATE} ${work}/rectangle.wxs @ONLY)
set(msi ${work}/${CPACK_PACKAGE_FILE_NAME}.msi)
file(REMOVE ${msi})
# wixl takes the files relative to where it runs.
execute_process(COMMAND ${stopped} ${WIXL} -a ${arch} -o ${msi} ${work}/rectangle.wxs
                WORKING_DIRECTORY ${staged} COMMAND_ERROR_IS_FATAL ANY)
function(msi_query)
  set(sql "${ARGV0}${ARGV1}") # each whole: a list would take its ";" apart
  execute_process(COMMAND ${stopped} ${MSIBUILD} ${msi} -q "${sql}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()
# The folder at the end of the system PATH on install, off it on removal ("=-*": set, removed
# with the component, system-wide; "[~];" keeps what is there), as WiX's Environment would write.
msi_query("CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) "
          "NOT NULL, `Value` CHAR(255), `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)")
msi_query("INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES "
          "('PATH', '=-*PATH', '[~];[INSTALLDIR]', '${program_component}')")
foreach(action RemoveEnvironmentStrings:3300 WriteEnvironmentStrings:5200)
  string(REPLACE ":" "', " action "${action}")
  msi_query("INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('${action})")
endforeach()
# The other processor's package of this version is replaced too (513: the maximum version
# included; wixl's row stops short of it).
msi_query("DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'")
msi_query("INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) "
          "VALUES ('{${upgrade_code}}', '${version}', 513, 'WIX_UPGRADE_DETECTED')")
# wixl gives every build a random package code; this one is derived.
execute_process(COMMAND ${stopped} ${MSIBUILD} ${msi} -s "rectangle ${version}"
                        "the rectangle developers" "${template_platform};1033" "{${PACKAGE_CODE}}"
                COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${msi})
