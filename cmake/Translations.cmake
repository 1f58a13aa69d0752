# SPDX-License-Identifier: GPL-3.0-or-later
# The window texts' translations (translations/*.ts, kept with lupdate), compiled with
# lrelease and built into a program under :/i18n, where installTranslations() finds them.
# Without Qt's Linguist tools the programs are built in English only.
find_package(Qt6 QUIET COMPONENTS LinguistTools)
set(DUNMARROW_TS_FILES ${PROJECT_SOURCE_DIR}/translations/dunmarrow_de.ts)

function(dunmarrow_add_translations target)
    if(NOT TARGET Qt6::lrelease)
        return()
    endif()
    qt_add_lrelease(${target} TS_FILES ${DUNMARROW_TS_FILES} NO_GLOBAL_TARGET
        QM_FILES_OUTPUT_VARIABLE qm_files)
    qt_add_resources(${target} "${target}_translations" PREFIX /i18n
        BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${qm_files})
endfunction()
