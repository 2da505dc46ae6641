# Checks that the texts and help pages written for people spell a number with a decimal point,
# as the program prints every number ("0.2 m/s", never "0,2 m/s"), in every language.
# cmake -DFILES=<a>|<b>... -P decimalpoint.cmake
string(REPLACE "|" ";" files "${FILES}")
set(found "")
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "[0-9],[0-9]")
  foreach(line IN LISTS lines)
    string(APPEND found "\n${file}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "a number with a decimal comma:${found}")
endif()
