if(APPLE)
    set(OFX_ARCHITECTURE MacOS)
    set(OFX_SYSTEM_PLUGIN_FOLDER /Library/OFX/Plugins)
else()
    set(OFX_ARCHITECTURE Linux-x86-64)
    set(OFX_SYSTEM_PLUGIN_FOLDER /usr/OFX/Plugins)
endif()
set(OFX_INSTALL_FOLDER ${OFX_SYSTEM_PLUGIN_FOLDER} CACHE PATH "The folder that cmake --install lays bundles into")

# add_ofx_bundle(NAME FOLDER dir [INSTALL] [C_API_ONLY] [SOURCES file...] [LIBRARIES target...])
#
# Builds dir/NAME.ofx.bundle on our support library, or with C_API_ONLY on the C headers alone. The binary exports nothing but the OpenFX entry points, so that it
# cannot clash with the host or with other plug-ins. The target's OFX_BUNDLE property holds the bundle's path.
function(add_ofx_bundle name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "INSTALL;C_API_ONLY" "FOLDER" "SOURCES;LIBRARIES")
    set(bundle ${ARG_FOLDER}/${name}.ofx.bundle)

    add_library(${name} MODULE ${ARG_SOURCES})
    if(ARG_C_API_ONLY)
        target_link_libraries(${name} PRIVATE ofx_headers ${ARG_LIBRARIES})
    else()
        target_link_libraries(${name} PRIVATE ofx_support ${ARG_LIBRARIES})
    endif()
    set_target_properties(${name} PROPERTIES
        PREFIX "" SUFFIX .ofx LIBRARY_OUTPUT_DIRECTORY ${bundle}/Contents/${OFX_ARCHITECTURE} OFX_BUNDLE ${bundle})
    if(APPLE)
        target_link_options(${name} PRIVATE
            LINKER:-exported_symbol,_OfxGetNumberOfPlugins LINKER:-exported_symbol,_OfxGetPlugin)
    else()
        set(exports ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/OfxExports.map)
        # Never unmapped: the engine keeps its compiled programs and per-context records until the process ends, and a
        # host that unloads and loads the bundle again would otherwise lose them to a leak each time.
        target_link_options(${name} PRIVATE LINKER:--version-script=${exports} LINKER:--no-undefined LINKER:-z,nodelete)
        set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${exports})
    endif()
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Info.plist.in ${bundle}/Contents/Info.plist @ONLY)

    if(ARG_INSTALL)
        install(DIRECTORY ${bundle} DESTINATION ${OFX_INSTALL_FOLDER} USE_SOURCE_PERMISSIONS)
    endif()
endfunction()
