# The one shared code target: processor, engine, UI kit and editor. The VST3 and standalone
# wrappers come from JUCE; the CLAP wrapper, the tests and the benchmarks link the same target.
juce_add_plugin(QuorpSidechain
    PRODUCT_NAME "Quorp Sidechain"
    COMPANY_NAME "Quorp Software Company"
    BUNDLE_ID "com.quorpsoftware.sidechain"
    VERSION ${PROJECT_VERSION}
    PLUGIN_MANUFACTURER_CODE Ploz
    PLUGIN_CODE Qzdk
    FORMATS VST3 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx Dynamics
    COPY_PLUGIN_AFTER_BUILD FALSE
    NEEDS_CURL FALSE
    NEEDS_WEB_BROWSER FALSE)

target_compile_definitions(QuorpSidechain
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_REPORT_APP_USAGE=0
        JUCE_STRICT_REFCOUNTEDPOINTER=1)

target_include_directories(QuorpSidechain PUBLIC ${PROJECT_SOURCE_DIR})

target_link_libraries(QuorpSidechain
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_gui_extra
        PkgConfig::QS_SYSTEM_LIBS
    PUBLIC
        quorp_engine
        juce::juce_recommended_config_flags)

# Links a target (CLAP wrapper, test, benchmark) against the shared code and lets it see the
# JUCE module headers with the shared code's configuration, the way JUCE's own wrappers do.
function(quorp_link_shared_code target)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:QuorpSidechain,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:QuorpSidechain,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE QuorpSidechain)
endfunction()

# Under a sanitizer its runtime lives in the program that loads the plug-in, so the module
# leaves the runtime's symbols undefined; JUCE links plug-in modules with --no-undefined, which
# this later option overrides for the VST3 (the CLAP target leaves it out itself).
if(QS_SANITIZER AND TARGET QuorpSidechain_VST3)
    target_link_options(QuorpSidechain_VST3 PRIVATE -Wl,-z,undefs)
endif()
