# Warnings are set per target so third-party code keeps its own flags.
function(rungun_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
    if(RUNGUN_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
