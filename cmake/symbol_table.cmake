# corvus_write_symbol_table(<program target>): on Windows, writes the
# program's symbol table (function names and source lines by address) beside
# it as <program>.sym after every link, so its crash and hang reports name
# frames from what ships with it rather than from DWARF, which the Windows
# debug-help library cannot read and the package strips. Elsewhere nothing.
function(corvus_write_symbol_table target)
  if(NOT WIN32)
    return()
  endif()
  if(NOT CORVUS_CXXFILT)
    string(REGEX REPLACE "nm(\\.exe)?$" "c++filt" corvus_cxxfilt_guess "${CMAKE_NM}")
    find_program(CORVUS_CXXFILT NAMES "${corvus_cxxfilt_guess}" c++filt REQUIRED)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/write_symbol_table.sh ${CMAKE_NM} ${CORVUS_CXXFILT} ${CMAKE_OBJDUMP}
            $<TARGET_FILE:${target}> $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.sym
    COMMENT "Writing the symbol table of ${target}"
    VERBATIM)
endfunction()
