# Runs the launcher once: fails unless it exits 0 and its output contains EXPECT (and neither its output nor its log
# holds any text of the list REJECT).
# cmake -DLAUNCHER=<exe> -DARGS=<a;b;c> -DEXPECT=<text> [-DREJECT=<a;b>] -P RunLauncher.cmake
execute_process(COMMAND ${LAUNCHER} ${ARGS}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
message("${out}")
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "launcher exited with ${rc}\n${err}")
endif()
string(FIND "${out}" "${EXPECT}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "launcher output lacks '${EXPECT}'\n${err}")
endif()
foreach(text IN LISTS REJECT)
    string(FIND "${out}${err}" "${text}" rejected)
    if(NOT rejected EQUAL -1)
        message(FATAL_ERROR "launcher output holds '${text}'\n${err}")
    endif()
endforeach()
