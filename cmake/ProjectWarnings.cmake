# Warnings are set per target so third-party code keeps its own flags.
function(rungun_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
    if(RUNGUN_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Build-time tools run during the build itself; they wrap third-party code (stb) that the sanitizers flag,
# and a sanitizer stop there would fail the build rather than a test.
function(rungun_no_sanitize target)
    if(RUNGUN_SANITIZE OR RUNGUN_TSAN OR RUNGUN_FUZZ)
        target_compile_options(${target} PRIVATE -fno-sanitize=all)
        target_link_options(${target} PRIVATE -fno-sanitize=all)
    endif()
endfunction()
