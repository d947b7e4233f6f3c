# Compiles the JUCE modules once, into one static library that every product
# library, the application and the tests link. The module targets are linked
# PRIVATE so that their sources are compiled here only; consumers get their
# include folders and definitions through oska_juce's interface.

pkg_check_modules(OSKA_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisenc vorbisfile ogg)

set(OSKA_JUCE_MODULES
    juce_core
    juce_events
    juce_data_structures
    juce_graphics
    juce_gui_basics
    juce_gui_extra
    juce_audio_basics
    juce_audio_devices
    juce_audio_formats
    juce_audio_processors
    juce_audio_utils)

set(OSKA_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_USE_XSHM=1)
if(OSKA_JUCE_ASSERTIONS)
    list(APPEND OSKA_JUCE_DEFINITIONS JUCE_LOG_ASSERTIONS=1)
endif()
if(OSKA_LEAK_CHECKS)
    list(APPEND OSKA_JUCE_DEFINITIONS JUCE_CHECK_MEMORY_LEAKS=1)
endif()

add_library(oska_juce STATIC)
target_sources(oska_juce PRIVATE "${CMAKE_CURRENT_LIST_DIR}/oska_juce_anchor.cpp")

foreach(module IN LISTS OSKA_JUCE_MODULES)
    target_link_libraries(oska_juce PRIVATE juce::${module})
    target_include_directories(oska_juce SYSTEM INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(oska_juce INTERFACE
        $<TARGET_PROPERTY:juce::${module},INTERFACE_COMPILE_DEFINITIONS>)
    # Only the system libraries the module needs: its links to other modules would
    # make every consumer compile those modules again.
    target_link_libraries(oska_juce INTERFACE
        $<FILTER:$<TARGET_PROPERTY:juce::${module},INTERFACE_LINK_LIBRARIES>,EXCLUDE,^juce::juce_|^juce_>)
endforeach()

target_compile_definitions(oska_juce PUBLIC ${OSKA_JUCE_DEFINITIONS})
# OpenGL in a library of its own: only what draws with it links it, so the engine,
# its tests and its benchmarks never pull in the GL libraries.
add_library(oska_juce_opengl STATIC
    "$<TARGET_PROPERTY:juce::juce_opengl,INTERFACE_SOURCES>")
target_compile_definitions(oska_juce_opengl PUBLIC JUCE_MODULE_AVAILABLE_juce_opengl=1)
target_link_libraries(oska_juce_opengl
    PUBLIC oska_juce
    $<FILTER:$<TARGET_PROPERTY:juce::juce_opengl,INTERFACE_LINK_LIBRARIES>,EXCLUDE,^juce::juce_|^juce_>
    PRIVATE juce::juce_recommended_config_flags)
target_compile_definitions(oska_juce_opengl PRIVATE JucePlugin_Build_Standalone=1)
target_compile_options(oska_juce_opengl PRIVATE -w)

# The modules are built for the standalone application (no splash screen, shell behaviour).
target_compile_definitions(oska_juce PRIVATE JucePlugin_Build_Standalone=1)
target_link_libraries(oska_juce
    PRIVATE juce::juce_recommended_config_flags
    PUBLIC PkgConfig::OSKA_CODECS juce::pkgconfig_JUCE_IMG_LINUX_DEPS)

# JUCE's own code triggers g++ 12's false -Wdangling-pointer warnings; ours stays warned.
target_compile_options(oska_juce PRIVATE -w)
target_compile_features(oska_juce PUBLIC cxx_std_17)
