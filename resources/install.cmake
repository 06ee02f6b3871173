# The last step of `cmake --install` (CMakeLists.txt), run with the prefix
# given at install time; PRAVIK_SOURCE_DIR and PRAVIK_PROGRAM_FOLDER are set
# by the caller. Nothing is written into the build tree: it may belong to
# another user than the administrator who installs.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(folder "${root}/${PRAVIK_PROGRAM_FOLDER}")

# The desktop entry and the link on the PATH name the program by the prefix;
# both are made beside the program folder's files and installed from there,
# so that they stand in the list of installed files.
string(RANDOM LENGTH 12 tag)
set(made "${folder}/.install-${tag}")
file(MAKE_DIRECTORY "${made}")
file(READ "${PRAVIK_SOURCE_DIR}/resources/pravik.desktop.in" entry)
string(REPLACE "@PROGRAM_FOLDER@" "${CMAKE_INSTALL_PREFIX}/${PRAVIK_PROGRAM_FOLDER}" entry "${entry}")
file(WRITE "${made}/pravik.desktop" "${entry}")
file(CREATE_LINK "../${PRAVIK_PROGRAM_FOLDER}/pravik" "${made}/pravik" SYMBOLIC)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${made}/pravik.desktop")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/bin" TYPE FILE FILES "${made}/pravik")
file(REMOVE_RECURSE "${made}")

# The list of what was installed, kept with the installation (the build
# tree's list would be replaced by the next install to another prefix):
# the paths without DESTDIR, this list among them.
set(manifest "${folder}/install_manifest.txt")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${manifest}")
set(listed "")
foreach(path IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  string(LENGTH "$ENV{DESTDIR}" skip)
  string(SUBSTRING "${path}" 0 ${skip} start)
  if(skip GREATER 0 AND start STREQUAL "$ENV{DESTDIR}")
    string(SUBSTRING "${path}" ${skip} -1 path)
  endif()
  string(APPEND listed "${path}\n")
endforeach()
file(WRITE "${manifest}" "${listed}")
message(STATUS "Installing: ${manifest}")

# Installed over a program folder made by hand, the plants' files there
# ("werk.dat", "datapfad.dat", "werkeauswahl/") may belong to a lab user or
# be writable by the group. The program folder, every file in it and its
# folders "werkeauswahl" and "hlp" with what they hold become the
# installer's, writable by nobody else. Any other folder in it (a data folder
# kept there) stays as it is.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND id -g OUTPUT_VARIABLE gid OUTPUT_STRIP_TRAILING_WHITESPACE)
file(GLOB files LIST_DIRECTORIES false "${folder}/*" "${folder}/.*")
file(GLOB_RECURSE inside LIST_DIRECTORIES true "${folder}/werkeauswahl/*" "${folder}/hlp/*")
set(sealed "${folder}")
foreach(path IN LISTS files inside ITEMS "${folder}/werkeauswahl" "${folder}/hlp")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    list(APPEND sealed "${path}")
  endif()
endforeach()
set(modes "")
foreach(path IN LISTS sealed)
  if(NOT IS_SYMLINK "${path}")
    list(APPEND modes "${path}")
  endif()
endforeach()
execute_process(COMMAND chown -h "${uid}:${gid}" ${sealed} RESULT_VARIABLE owned ERROR_VARIABLE why)
execute_process(COMMAND chmod go-w ${modes} RESULT_VARIABLE moded ERROR_VARIABLE why2)
if(NOT owned EQUAL 0 OR NOT moded EQUAL 0)
  message(FATAL_ERROR "The program folder ${folder} cannot be made the installer's (run the install as root):\n"
                      "${why}${why2}")
endif()
