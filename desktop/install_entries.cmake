# Run by cmake --install: the links in <prefix>/bin to the programs of the program folder, and the
# desktop entries with the full path of those links in their Exec lines, which then start the
# programs whether or not <prefix>/bin is on the PATH of the desktop's session.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${root}/bin" "${root}/share/applications")
set(entries weizhoupinggu.desktop weizhoupinggu fangao.desktop 范稿 weizhou-office.desktop weizhou-office)
while(entries)
  list(POP_FRONT entries entry program)
  message(STATUS "Installing: ${root}/bin/${program}")
  file(CREATE_LINK "../${WZ_PROGRAM_DIR}/${program}" "${root}/bin/${program}" SYMBOLIC)

  # A path with a blank or a character the entry format reserves is quoted; inside the quotes
  # " ` $ are escaped with a backslash and a backslash is four (the string escape comes first).
  set(exec "${CMAKE_INSTALL_PREFIX}/bin/${program}")
  set(quoted FALSE)
  foreach(c " " "\t" "\"" "'" "\\" ">" "<" "~" "|" "&" ";" "\$" "*" "?" "#" "(" ")" "`")
    string(FIND "${exec}" "${c}" at)
    if(NOT at EQUAL -1)
      set(quoted TRUE)
    endif()
  endforeach()
  if(quoted)
    string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
    foreach(c "\"" "`" "\$")
      string(REPLACE "${c}" "\\\\${c}" exec "${exec}")
    endforeach()
    set(exec "\"${exec}\"")
  endif()
  file(READ "${WZ_DESKTOP_SOURCE}/${entry}" text)
  string(REGEX MATCH "\nExec=[^\n]*" line "${text}")
  string(REPLACE "${line}" "\nExec=${exec}" text "${text}")
  message(STATUS "Installing: ${root}/share/applications/${entry}")
  file(WRITE "${root}/share/applications/${entry}" "${text}")
endwhile()
