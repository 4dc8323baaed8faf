# The installed layout (FHS): roadui in bin/, the module and the host and add-on libraries it shares
# with roadui in lib/roaddesignui/ (private: nothing else links them), the shipped data in
# share/roaddesignui/, a desktop entry and icon, the documents in share/doc/roaddesignui/. The
# installed copy finds its libraries through its run path and its data from where its libraries lie
# (addon/planbase), so it runs from any prefix without the source tree.
include(GNUInstallDirs)
set(RDUI_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/roaddesignui)
set(RDUI_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/roaddesignui)
file(RELATIVE_PATH rdui_libs_from_bin /${CMAKE_INSTALL_BINDIR} /${RDUI_INSTALL_LIBDIR})
set(CMAKE_INSTALL_RPATH "$ORIGIN/${rdui_libs_from_bin};$ORIGIN")

# The shared libraries and programs of the layers under dir, its subfolders included.
function(rdui_installed_targets_in dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY" OR type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    rdui_installed_targets_in(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# rdui_install(): called once every target is defined.
function(rdui_install)
  set(targets "")
  foreach(layer ${RDUI_LAYERS})
    rdui_installed_targets_in(${PROJECT_SOURCE_DIR}/${layer} found)
    list(APPEND targets ${found})
  endforeach()
  install(TARGETS ${targets}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${RDUI_INSTALL_LIBDIR} NAMELINK_SKIP)

  install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${RDUI_INSTALL_DATADIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/scripts DESTINATION ${RDUI_INSTALL_DATADIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/roaddesignui.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/roaddesignui.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.md" PATTERN "*.png")

  # `cpack` in the build folder makes a .deb whose dependencies dpkg-shlibdeps reads off the
  # installed programs (Debian's own packages of the libraries they link, Qt's among them), and the
  # CJK font.
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME roaddesignui)
  set(CPACK_PACKAGE_VENDOR "RoadDesignUI developers")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Road design dialogs and the roadui host application")
  set(CPACK_PACKAGE_DESCRIPTION "Dialogs with which a road planner sets a road's classification and
cross-section, crossing radii, facilities, cross-sections and attributes, with roadui: a drawing
database saved as DXF, an editor and a dialog framework that load and show them.")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "RoadDesignUI developers <roaddesignui@localhost>")
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")  # the face the dialogs' Chinese is drawn in
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/_CPack_Packages/Linux/DEB/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-Linux/${RDUI_INSTALL_LIBDIR})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
endfunction()
