# Warnings for our own code.
add_library(oska_warnings INTERFACE)
target_compile_options(oska_warnings INTERFACE -Wall -Wextra)

# oska_add_library(<target> [DEPENDS <libs>...] [PRIVATE_DEPENDS <libs>...])
# One static library made of every source file in the calling folder.
function(oska_add_library target)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    if(NOT sources)
        # A folder whose first files have not landed yet still makes a library.
        set(sources "${PROJECT_SOURCE_DIR}/cmake/oska_empty.cpp")
    endif()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target}
        PUBLIC oska_juce ${ARG_DEPENDS}
        PRIVATE oska_warnings ${ARG_PRIVATE_DEPENDS})
endfunction()

# oska_add_tests(<name> LIBS <libs>...)
# One GoogleTest executable made of every .cpp in the calling folder, registered with CTest.
function(oska_add_tests name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(NOT sources)
        return()
    endif()
    set(target test_${name})
    add_executable(${target} ${sources})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} oska_test_main oska_warnings)
    gtest_discover_tests(${target}
        DISCOVERY_TIMEOUT 120
        PROPERTIES LABELS ${name} TIMEOUT 600)
endfunction()
