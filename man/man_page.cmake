# cmake -DHELP2MAN=... -DPROGRAM=... -DINCLUDE=<program>.h2m -DOUTPUT=<page>.1 -P man_page.cmake
# Runs help2man on PROGRAM and gzips the page to OUTPUT.gz. For a program
# with commands (korva), the help of each command listed by --help becomes
# the page's COMMANDS section.
get_filename_component(name ${PROGRAM} NAME)
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
set(includes --include=${INCLUDE})

# Text for roff: backslashes escaped, no line starting a request.
function(roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${name} --help failed")
endif()
if(help MATCHES "\ncommands:\n(.*)")
  string(REGEX MATCHALL "\n  [a-z]+ " commands "\n${CMAKE_MATCH_1}")
  set(section "[COMMANDS]\n")
  foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    execute_process(COMMAND ${PROGRAM} ${command} --help OUTPUT_VARIABLE text RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT text MATCHES "^Usage: ([^\n]*)\n\n(.*)$")
      message(FATAL_ERROR "${name} ${command} --help failed")
    endif()
    roff_text("${CMAKE_MATCH_1}" usage)
    roff_text("${CMAKE_MATCH_2}" details)
    string(APPEND section ".TP\n.B ${usage}\n${details}")
  endforeach()
  file(WRITE ${OUTPUT}.commands.h2m "${section}")
  list(APPEND includes --include=${OUTPUT}.commands.h2m)
endif()

execute_process(
  COMMAND ${HELP2MAN} --no-info --section=1 --source=KORVA32 ${includes} --output=${OUTPUT} ${PROGRAM}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${name}")
endif()
file(REMOVE ${OUTPUT}.commands.h2m)
# -n: no name or time stamp in the archive, so the same page gives the same file.
execute_process(COMMAND gzip -9nf ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${OUTPUT}")
endif()
