juce_add_plugin(MurmelMIDI
    PRODUCT_NAME "Murmel MIDI"
    VERSION 0.1.0
    COMPANY_NAME "QUENTO"
    PLUGIN_MANUFACTURER_CODE Qnto
    PLUGIN_CODE Mrml
    FORMATS Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT TRUE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    COPY_PLUGIN_AFTER_BUILD FALSE)

# Every source folder contributes all of its .cpp files, so adding a file needs
# no edit here.
set(MURMEL_SOURCE_DIRS app midi params theory processor cadenzo quento sound editor assets)
set(MURMEL_SOURCES "")
foreach(dir IN LISTS MURMEL_SOURCE_DIRS)
    file(GLOB_RECURSE dirSources CONFIGURE_DEPENDS
        "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND MURMEL_SOURCES ${dirSources})
endforeach()
target_sources(MurmelMIDI PRIVATE ${MURMEL_SOURCES})
target_include_directories(MurmelMIDI PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# Our own files build with warnings as errors; JUCE's module sources keep theirs.
set_source_files_properties(${MURMEL_SOURCES} PROPERTIES
    COMPILE_OPTIONS "-Wall;-Wextra;-Werror;-Wno-unused-parameter")

# The framework's FLAC reader shifts negative samples left, which C++17 leaves
# undefined but every compiler we use does as intended; keep the sanitizer build
# reporting our own faults rather than that one.
if(MURMEL_SANITIZE STREQUAL "address")
    set_source_files_properties("${JUCE_MODULES_DIR}/juce_audio_formats/juce_audio_formats.cpp"
        TARGET_DIRECTORY MurmelMIDI PROPERTIES COMPILE_OPTIONS "-fno-sanitize=shift-base")
    # Its GIF decoder indexes two places before its code table (inside its own
    # object) while it decodes the built-in mouse cursors, which would end the
    # application at its first hand cursor.
    set_source_files_properties("${JUCE_MODULES_DIR}/juce_graphics/juce_graphics.cpp"
        TARGET_DIRECTORY MurmelMIDI PROPERTIES COMPILE_OPTIONS "-fno-sanitize=bounds")
endif()

target_compile_definitions(MurmelMIDI PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_FLAC=1
    JUCE_USE_OGGVORBIS=1
    JUCE_ALSA=1
    JUCE_JACK=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_STANDALONE_FILTER_WINDOW_USE_KIOSK_MODE=0
    JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)

# The real-application tests read the processor's block clock through a probe file;
# a build without tests (a release) leaves the probe out of the application.
option(MURMEL_APP_PROBE "Compile the application's test probe" ${MURMEL_BUILD_TESTS})
if(MURMEL_APP_PROBE)
    target_compile_definitions(MurmelMIDI PRIVATE MURMEL_APP_PROBE=1)
endif()

target_link_libraries(MurmelMIDI
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_devices
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_gui_extra
    PUBLIC
        PkgConfig::MURMEL_CODECS
        juce::juce_recommended_config_flags
        juce::juce_recommended_lto_flags)

include(cmake/MurmelAssets.cmake)

# Anything else that links the shared code (tests, tools, benchmarks) takes its
# include paths and definitions; linking the JUCE modules again would compile
# JUCE a second time with other plug-in macros.
function(murmel_use_shared_code target)
    target_link_libraries(${target} PRIVATE MurmelMIDI)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:MurmelMIDI,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:MurmelMIDI,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter)
endfunction()

if(MURMEL_BUILD_TESTS)
    enable_testing()
    add_subdirectory(tests)
    # The folders include only the layers below them (see the script).
    add_test(NAME layers COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/tools/check-layers.sh" "${CMAKE_CURRENT_SOURCE_DIR}")
    set_tests_properties(layers PROPERTIES LABELS unit)
endif()
add_subdirectory(tools)
if(MURMEL_BUILD_BENCH)
    add_subdirectory(bench)
endif()
