# Warnings for our own code, as errors: JUCE and the other libraries we use keep their own.
option(OSKA_WERROR "Treat warnings in our own code as errors" ON)
add_library(oska_warnings INTERFACE)
target_compile_options(oska_warnings INTERFACE -Wall -Wextra $<$<BOOL:${OSKA_WERROR}>:-Werror>)

# oska_add_library(<target> [DEPENDS <libs>...] [PRIVATE_DEPENDS <libs>...])
# One static library made of every source file in the calling folder and its sub-folders
# (an `editor/pages/` folder belongs to the editor's library).
function(oska_add_library target)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    if(NOT sources)
        # A folder whose first files have not landed yet still makes a library.
        set(sources "${PROJECT_SOURCE_DIR}/cmake/oska_empty.cpp")
    endif()
    add_library(${target} STATIC ${sources})
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
    set_target_properties(${target} PROPERTIES OSKA_FOLDER "${folder}")
    set_property(GLOBAL APPEND PROPERTY OSKA_LIBRARIES ${target})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target}
        PUBLIC oska_juce ${ARG_DEPENDS}
        PRIVATE oska_warnings ${ARG_PRIVATE_DEPENDS})
endfunction()

# oska_add_tests(<name> LIBS <libs>...)
# One GoogleTest executable made of every .cpp in the calling folder and its sub-folders,
# registered with CTest.
function(oska_add_tests name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(NOT sources)
        return()
    endif()
    set(target test_${name})
    add_executable(${target} ${sources})
    # Exported symbols name our functions in the call stack of an assertion.
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} oska_test_main oska_warnings)
    gtest_discover_tests(${target}
        DISCOVERY_TIMEOUT 120
        PROPERTIES LABELS ${name} TIMEOUT 600)
endfunction()

# The folders a library may include from: its own and those of every library it links,
# directly or through their declared dependencies.
function(oska_allowed_folders target out)
    set(seen)
    set(queue ${target})
    set(folders)
    while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen OR NOT TARGET ${current})
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(folder ${current} OSKA_FOLDER)
        if(folder)
            list(APPEND folders "${folder}")
        endif()
        if(current STREQUAL target)
            get_target_property(links ${current} LINK_LIBRARIES)
        else()
            get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
        endif()
        foreach(link IN LISTS links)
            if(link STREQUAL target)
                message(FATAL_ERROR "${target} links itself through ${current}: the libraries must not link in a cycle")
            endif()
            if(TARGET "${link}")
                list(APPEND queue "${link}")
            endif()
        endforeach()
    endwhile()
    set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Writes the include rules of every library (and of the application, which is
# given as extra "<folder>:<target>" pairs) and registers the check as a test.
function(oska_check_includes)
    get_property(libraries GLOBAL PROPERTY OSKA_LIBRARIES)
    set(text "")
    foreach(library IN LISTS libraries)
        get_target_property(folder ${library} OSKA_FOLDER)
        oska_allowed_folders(${library} allowed)
        list(JOIN allowed "," allowed)
        string(APPEND text "${folder}=${allowed}\n")
    endforeach()
    foreach(pair IN LISTS ARGN)
        string(REPLACE ":" ";" pair "${pair}")
        list(GET pair 0 folder)
        list(GET pair 1 target)
        if(TARGET ${target})
            oska_allowed_folders(${target} allowed)
            list(APPEND allowed "${folder}")
            list(JOIN allowed "," allowed)
            string(APPEND text "${folder}=${allowed}\n")
        endif()
    endforeach()
    set(rules "${PROJECT_BINARY_DIR}/include-rules.txt")
    file(GENERATE OUTPUT "${rules}" CONTENT "${text}")
    if(OSKA_BUILD_TESTS)
        add_test(NAME Build.IncludesFollowDeclaredDependencies
                 COMMAND ${CMAKE_COMMAND} -DRULES=${rules} -DROOT=${PROJECT_SOURCE_DIR}
                         -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
        set_tests_properties(Build.IncludesFollowDeclaredDependencies PROPERTIES LABELS build)
    endif()
endfunction()
