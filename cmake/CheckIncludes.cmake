# cmake -DRULES=<file> -DROOT=<source folder> -P CheckIncludes.cmake
#
# Every library exports the project's root as its include folder, so the compiler
# lets any file include any header. This check keeps the includes to what the
# libraries declare: a file of a library may include headers of its own folder and
# of the libraries it links (directly or through their declared dependencies),
# nothing else of ours. The rules file is written by the build from the CMake
# declarations (one line per library: "<folder>=<allowed folder>;<allowed folder>...").

if(NOT RULES OR NOT ROOT)
    message(FATAL_ERROR "CheckIncludes: RULES and ROOT are needed")
endif()

file(STRINGS "${RULES}" lines)

set(folders)
foreach(line IN LISTS lines)
    string(FIND "${line}" "=" at)
    string(SUBSTRING "${line}" 0 ${at} folder)
    math(EXPR after "${at} + 1")
    string(SUBSTRING "${line}" ${after} -1 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
    list(APPEND folders "${folder}")
    set("allowed_${folder}" ${allowed})
endforeach()

# The library a path of ours belongs to: the longest library folder it lies in, at any
# depth (glimmora/x/y/Z.h belongs to glimmora/x), or empty when it lies in none.
function(owner_of path out)
    set(best "")
    string(LENGTH "${best}" best_length)
    foreach(candidate IN LISTS folders)
        string(LENGTH "${candidate}/" length)
        string(SUBSTRING "${path}" 0 ${length} start)
        if(start STREQUAL "${candidate}/" AND length GREATER best_length)
            set(best "${candidate}")
            set(best_length ${length})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

set(faults)
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        # A sub-folder that is a library of its own is judged as that library.
        owner_of("${shown}" home)
        if(NOT home STREQUAL folder)
            continue()
        endif()
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
        foreach(include IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${include}")
            # Only headers named from the root through a library's folder are ours to judge.
            owner_of("${header}" owner)
            if(NOT owner OR owner STREQUAL folder)
                continue()
            endif()
            list(FIND "allowed_${folder}" "${owner}" found)
            if(found LESS 0)
                list(APPEND faults "${shown} includes ${header}, but ${folder} does not link ${owner}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "Includes outside the declared dependencies:\n  ${text}")
endif()

list(LENGTH folders count)
message(STATUS "CheckIncludes: ${count} libraries include only what they declare")
