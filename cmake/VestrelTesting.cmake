# One place that turns a test source into a Qt Test executable registered with CTest.
#   vestrel_add_test(<name> SOURCES <files...> [LIBS <targets...>] [FIXTURES <names...>] [LABELS <labels...>])
function(vestrel_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;FIXTURES;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE vestrel_test_support Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Istanbul;LC_ALL=C.UTF-8"
        TIMEOUT 300)
    if(ARG_FIXTURES)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${ARG_FIXTURES}")
        # Where the local backend fixture leaves its address, key and test hooks.
        if(VESTREL_LOCAL_BACKEND_FACTS)
            set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
                "VESTREL_LOCAL_BACKEND_FACTS=${VESTREL_LOCAL_BACKEND_FACTS}")
        endif()
    endif()
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()
