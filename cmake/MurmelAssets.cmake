# Images and fonts are compiled into the program, so it needs no files at run
# time. The images are drawn by tools/murmel-art and committed under
# assets/images; the fonts are freely licensed copies under assets/fonts.

function(murmel_add_embedded target dir)
    list(TRANSFORM ARGN PREPEND "${dir}/" OUTPUT_VARIABLE files)
    juce_add_binary_data(${target}Data HEADER_NAME ${target}.h NAMESPACE ${target}
        SOURCES ${files})
    # juceaide's rule watches only its list of names; a redrawn image must
    # re-embed too.
    add_custom_command(APPEND
        OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${target}Data/JuceLibraryCode/BinaryData1.cpp"
        DEPENDS ${files})
    set_target_properties(${target}Data PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# The list order is the lookup order of murmelAsset and embeddedImage.
murmel_add_embedded(MurmelAssets "${CMAKE_CURRENT_SOURCE_DIR}/assets/images"
    station_chord.png station_rec1.png station_rec2.png station_rec3.png
    mrknob_mint_160.png mrknob_peri_160.png mrknob_pink_160.png mrknob_yellow_160.png)
murmel_add_embedded(QuentoAssets "${CMAKE_CURRENT_SOURCE_DIR}/assets/images"
    quento_badge_128.png knob_murmel-midi_128.png)
murmel_add_embedded(MurmelFonts "${CMAKE_CURRENT_SOURCE_DIR}/assets/fonts"
    Comfortaa-Bold.ttf Inter-Bold.otf)

target_link_libraries(MurmelMIDI PUBLIC MurmelAssetsData QuentoAssetsData MurmelFontsData)
