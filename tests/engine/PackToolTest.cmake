# Drives lumora-pack: a round trip restores the input byte for byte, and a
# damaged container fails without leaving an output file.
# Arguments: TOOL (the program), INPUT (any file), WORK (a scratch folder).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expected_ok)
  execute_process(COMMAND ${TOOL} ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(expected_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "lumora-pack ${ARGN} failed (${rc}): ${err}")
  elseif(NOT expected_ok AND rc EQUAL 0)
    message(FATAL_ERROR "lumora-pack ${ARGN} succeeded on bad input")
  endif()
endfunction()

run(TRUE pack ${INPUT} ${WORK}/packed)
run(TRUE unpack ${WORK}/packed ${WORK}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${INPUT} ${WORK}/unpacked RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "round trip changed the bytes")
endif()

# The same container with its last byte missing: the stated total size no longer matches.
file(READ ${WORK}/packed hex HEX)
string(LENGTH "${hex}" length)
math(EXPR keep "${length} - 2")
string(SUBSTRING "${hex}" 0 ${keep} hex)
string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
file(WRITE ${WORK}/cut "")
execute_process(COMMAND printf "${escaped}" OUTPUT_FILE ${WORK}/cut)
run(FALSE unpack ${WORK}/cut ${WORK}/from-cut)
run(FALSE pack ${WORK}/missing ${WORK}/from-missing)
run(FALSE bogus ${INPUT} ${WORK}/from-bogus)
foreach(left from-cut from-missing from-bogus from-cut.partial)
  if(EXISTS ${WORK}/${left})
    message(FATAL_ERROR "a failed run left ${left} behind")
  endif()
endforeach()
