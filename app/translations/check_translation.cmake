# Build step: the program's texts as the sources have them, each with a
# finished English translation, or the build fails naming the ones without.
# Run by app/translations/CMakeLists.txt with LUPDATE, LRELEASE, LCONVERT,
# OPTIONS, SOURCE_DIRS, TS, WORK_TS and QM.
get_filename_component(folder ${QM} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(COPY_FILE ${TS} ${WORK_TS})
execute_process(COMMAND ${LUPDATE} ${OPTIONS} ${SOURCE_DIRS} -ts ${WORK_TS}
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${said}")
endif()

set(made ${QM}.new)
execute_process(COMMAND ${LRELEASE} ${WORK_TS} -qm ${made}
  RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lrelease failed:\n${report}")
endif()
string(REGEX MATCH "\\(([0-9]+) finished and ([0-9]+) unfinished\\)" counts "${report}")
set(unfinished ${CMAKE_MATCH_2})
set(untranslated 0)
if(report MATCHES "Ignored ([0-9]+) untranslated")
  set(untranslated ${CMAKE_MATCH_1})
endif()
if(NOT counts)
  message(FATAL_ERROR "lrelease's report not understood:\n${report}")
endif()
if(NOT unfinished EQUAL 0 OR NOT untranslated EQUAL 0)
  file(REMOVE ${made})
  execute_process(COMMAND ${LCONVERT} -no-finished -locations none ${WORK_TS} OUTPUT_VARIABLE missing)
  string(REGEX MATCHALL "<name>[^<]*</name>|<source>[^<]*</source>" entries "${missing}")
  list(JOIN entries "\n  " entries)
  message(FATAL_ERROR
    "korva32_en.ts: ${untranslated} text(s) without English and ${unfinished} unfinished:\n  ${entries}\n"
    "Run 'cmake --build --preset default --target korva32_update_translation', then give each of them its "
    "English in ${TS} (a <translation> without type=\"unfinished\").")
endif()
file(RENAME ${made} ${QM})
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${TS} ${WORK_TS} RESULT_VARIABLE differs)
if(differs)
  message(WARNING "korva32_en.ts is not as lupdate makes it from the sources (texts gone, or written "
    "otherwise); 'cmake --build --preset default --target korva32_update_translation' brings it up to date.")
endif()
