# The layers of the tree, kept by the build: programs on top of the area
# screens, on top of the area logic, on top of core's screens and core's
# logic. Every library says which folder it builds; once the whole tree is
# read, each folder-qualified include of another folder must be a declared
# link (a screen of another area used without one stops the configure), and
# no logic library may reach a GUI module.
#
# Logic libraries stay below the screens. Every header of Qt's GUI modules
# gets a namesake in a folder of the build that stops the compile, and that
# folder is searched before Qt's own include paths when a logic file is
# compiled: <QWidget>, <QtWidgets/QWidget>, <QtGui/QColor>, <qpixmap.h> all
# fail alike, while QtCore and QtSql headers are found as before. The link
# side is checked once the whole tree is read: no logic library may pull in
# a GUI module, directly or through another library.

set(LUMBA_SCREEN_QT_MODULES Gui Widgets PrintSupport Multimedia MultimediaWidgets Charts OpenGL OpenGLWidgets)
set(LUMBA_LOGIC_GUARD_DIR ${CMAKE_BINARY_DIR}/logic-guard)
set(LUMBA_LOGIC_GUARD_TEXT "a logic library cannot include a screen header")

function(lumba_generate_logic_guard)
  set(root "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_HEADERS}")
  if(NOT IS_DIRECTORY "${root}/QtCore")
    message(FATAL_ERROR "Qt's include folder was not found at ${root}")
  endif()
  set(headers "")
  foreach(module ${LUMBA_SCREEN_QT_MODULES})
    if(IS_DIRECTORY "${root}/Qt${module}")
      file(GLOB names LIST_DIRECTORIES false RELATIVE "${root}/Qt${module}" "${root}/Qt${module}/*")
      foreach(name ${names})
        list(APPEND headers "Qt${module}/${name}")
      endforeach()
    endif()
  endforeach()
  # Written again only when Qt's header lists or the text change.
  string(SHA256 stamp "${LUMBA_LOGIC_GUARD_TEXT};${headers}")
  set(stampFile ${LUMBA_LOGIC_GUARD_DIR}/stamp)
  if(EXISTS ${stampFile})
    file(READ ${stampFile} old)
    if(old STREQUAL stamp)
      return()
    endif()
  endif()
  file(REMOVE_RECURSE ${LUMBA_LOGIC_GUARD_DIR})
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    set(text "#error \"${LUMBA_LOGIC_GUARD_TEXT} (${header}): hand plain values to the screen, which builds the widget, colour or picture\"\n")
    # <QtGui/QColor> is found in qualified/, <QColor> in flat/ (a flat
    # file "QtGui" and a folder "QtGui" cannot share one folder).
    file(WRITE ${LUMBA_LOGIC_GUARD_DIR}/qualified/${header} "${text}")
    file(WRITE ${LUMBA_LOGIC_GUARD_DIR}/flat/${name} "${text}")
  endforeach()
  file(WRITE ${stampFile} "${stamp}")
endfunction()
lumba_generate_logic_guard()

# Names the library that builds a folder ("core", "dispatch/ui", "modules"),
# for the include check.
function(lumba_layer_target target folder)
  set_property(GLOBAL PROPERTY LUMBA_FOLDER_TARGET_${folder} ${target})
  set_property(GLOBAL APPEND PROPERTY LUMBA_LAYER_TARGETS ${target})
  set_property(TARGET ${target} PROPERTY LUMBA_FOLDER ${folder})
endfunction()

# Makes a target a logic library of that folder: the guard folder first on
# its include path, and the target listed for the link check.
function(lumba_logic_target target folder)
  target_include_directories(${target} BEFORE PRIVATE
    ${LUMBA_LOGIC_GUARD_DIR}/flat ${LUMBA_LOGIC_GUARD_DIR}/qualified)
  set_property(GLOBAL APPEND PROPERTY LUMBA_LOGIC_TARGETS ${target})
  lumba_layer_target(${target} ${folder})
endfunction()

# Every library a target links, through the whole chain.
function(lumba_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(imported ${t} IMPORTED)
    get_target_property(type ${t} TYPE)
    set(libs "")
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${t} LINK_LIBRARIES)
    endif()
    get_target_property(ilibs ${t} INTERFACE_LINK_LIBRARIES)
    foreach(lib ${libs} ${ilibs})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      string(REGEX REPLACE "::@<.*>$" "" lib "${lib}")
      if(lib AND NOT lib MATCHES "-NOTFOUND$")
        if(TARGET ${lib})
          get_target_property(aliased ${lib} ALIASED_TARGET)
          if(aliased)
            set(lib ${aliased})
          endif()
        endif()
        list(APPEND todo ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(lumba_check_logic_links)
  get_property(targets GLOBAL PROPERTY LUMBA_LOGIC_TARGETS)
  list(JOIN LUMBA_SCREEN_QT_MODULES "|" modules)
  foreach(target ${targets})
    lumba_link_closure(${target} closure)
    foreach(lib ${closure})
      if(lib MATCHES "^Qt6?::(${modules})$" OR lib MATCHES "(^|/)libQt6(${modules})\\.")
        message(FATAL_ERROR "The logic library ${target} links ${lib}: logic stays on QtCore and QtSql")
      endif()
    endforeach()
  endforeach()
endfunction()

# The library an include names: "dispatch/ui/X.h" is dispatch/ui's,
# "dispatch/X.h" dispatch's, "apps/LumbaNet/X.h" apps/LumbaNet's.
function(lumba_include_target path out)
  set(${out} "" PARENT_SCOPE)
  string(REGEX MATCH "^([A-Za-z]+)/(ui/|[A-Z][A-Za-z]+/)?" prefix "${path}")
  foreach(folder "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}" "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "/$" "" folder "${folder}")
    get_property(target GLOBAL PROPERTY LUMBA_FOLDER_TARGET_${folder})
    if(target)
      set(${out} ${target} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

function(lumba_check_declared_includes)
  get_property(targets GLOBAL PROPERTY LUMBA_LAYER_TARGETS)
  foreach(target ${targets})
    lumba_link_closure(${target} closure)
    get_target_property(sources ${target} SOURCES)
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      if(NOT source MATCHES "\\.(cpp|h)$")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${source})
        set(source ${dir}/${source})
      endif()
      if(NOT EXISTS ${source})
        continue()
      endif()
      file(STRINGS ${source} includes REGEX "^#include \"[A-Za-z]+/")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" path "${line}")
        lumba_include_target("${path}" used)
        if(used AND NOT used IN_LIST closure)
          file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} ${source})
          message(FATAL_ERROR "${shown} includes ${path}, but ${target} does not link ${used}: "
            "declare the link in its CMakeLists.txt (a lower layer never includes a higher one)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

function(lumba_check_layers)
  lumba_check_logic_links()
  lumba_check_declared_includes()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL lumba_check_layers)
