# The programme catalogue of preference counselling: two JSON files that the app reads at run time
# from "assets/preference" beside its executable. By default the build writes a seeded sample
# catalogue there (assets/preference/generator); VESTREL_PREFERENCE_CATALOG_DIR names a folder
# holding the year's real "yks_2026_programs.json" and "yks_2026_special_conditions.json" instead,
# which the build then copies in their place.
set(VESTREL_PREFERENCE_CATALOG_DIR "" CACHE PATH
    "Folder with the real catalogue files; empty builds the sample catalogue")
set(VESTREL_PREFERENCE_SOURCE_URL "https://www.osym.gov.tr" CACHE STRING
    "Web address of the exam body's programme and quota guide, kept with the catalogue")

set(VESTREL_PREFERENCE_ASSET_DIR ${CMAKE_BINARY_DIR}/assets/preference)
set(VESTREL_PREFERENCE_ASSET_FILES
    ${VESTREL_PREFERENCE_ASSET_DIR}/yks_2026_programs.json
    ${VESTREL_PREFERENCE_ASSET_DIR}/yks_2026_special_conditions.json)

if(VESTREL_PREFERENCE_CATALOG_DIR)
    add_custom_command(OUTPUT ${VESTREL_PREFERENCE_ASSET_FILES}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VESTREL_PREFERENCE_ASSET_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy
            ${VESTREL_PREFERENCE_CATALOG_DIR}/yks_2026_programs.json
            ${VESTREL_PREFERENCE_CATALOG_DIR}/yks_2026_special_conditions.json
            ${VESTREL_PREFERENCE_ASSET_DIR}
        DEPENDS ${VESTREL_PREFERENCE_CATALOG_DIR}/yks_2026_programs.json
            ${VESTREL_PREFERENCE_CATALOG_DIR}/yks_2026_special_conditions.json
        COMMENT "Copying the programme catalogue")
else()
    add_executable(generate_sample_catalog assets/preference/generator/generate_sample_catalog.cpp)
    target_link_libraries(generate_sample_catalog PRIVATE nlohmann_json::nlohmann_json)
    target_compile_features(generate_sample_catalog PRIVATE cxx_std_20)
    set_target_properties(generate_sample_catalog PROPERTIES AUTOMOC OFF AUTORCC OFF)
    add_custom_command(OUTPUT ${VESTREL_PREFERENCE_ASSET_FILES}
        COMMAND generate_sample_catalog ${VESTREL_PREFERENCE_ASSET_DIR}
        DEPENDS generate_sample_catalog
        COMMENT "Writing the sample programme catalogue")
endif()
add_custom_target(vestrel_preference_assets ALL DEPENDS ${VESTREL_PREFERENCE_ASSET_FILES})
