# Sanitizer settings every test runs with (Qt itself is not instrumented).
set(_supp ${CMAKE_CURRENT_LIST_DIR}/sanitizers)
set(DUNMARROW_SANITIZER_ENV
    # die_after_fork=0: the scanner tests fork (user and mount namespaces) while walk
    # threads of earlier cases may still be winding down.
    "TSAN_OPTIONS=suppressions=${_supp}/tsan.supp halt_on_error=1 die_after_fork=0"
    "LSAN_OPTIONS=suppressions=${_supp}/lsan.supp"
    "UBSAN_OPTIONS=print_stacktrace=1")

# Builds just the tests labelled "threading" (the ThreadSanitizer run needs no more).
if(NOT TARGET dunmarrow_threading_tests)
    add_custom_target(dunmarrow_threading_tests)
endif()

# dunmarrow_add_test(NAME name SOURCES files... LIBS libs... [LABELS labels...])
# Builds a Qt Test executable and registers it with CTest on the offscreen platform.
# Label "threading" marks the tests that CI also runs under ThreadSanitizer.
function(dunmarrow_add_test)
    cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;${DUNMARROW_SANITIZER_ENV}"
        TIMEOUT 600
        LABELS "${T_LABELS}")
    if("threading" IN_LIST T_LABELS)
        add_dependencies(dunmarrow_threading_tests ${T_NAME})
    endif()
endfunction()

# dunmarrow_add_screenshot(NAME name SOURCES files... LIBS libs...)
# Builds a program that writes PNG pictures into the folder given as its argument;
# scripts/screenshots runs every such program.
function(dunmarrow_add_screenshot)
    cmake_parse_arguments(S "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${S_NAME} ${S_SOURCES})
    target_link_libraries(${S_NAME} PRIVATE ${S_LIBS})
    target_include_directories(${S_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
endfunction()
