# moc with the tree's own include folders only. Automoc hands moc every
# include folder of the target, Qt's and the compiler's among them, and moc
# then reads and expands the Qt headers that each of our headers includes:
# some 1.5 CPU-seconds per header, for an output that does not depend on
# them (moc knows Q_OBJECT, signals, slots and properties by themselves, and
# the compile of its output includes our header with everything it needs).
# Over the seven hundred headers and two hundred test units that was the
# largest single cost of a cold build after the compiles; without Qt's
# folders a header takes a few hundredths of a second. The one difference
# in the output: headers that Qt's own classes name for moc
# (Q_MOC_INCLUDE, e.g. <QtGui/qtextcursor.h> for a line edit) are not
# included again, which no class of ours needs.
#
# The wrapper is written into the build folder and set on every target with
# automoc once the whole tree is read; -DLUMBA_MOC_OWN_INCLUDES=OFF hands
# moc everything as before.
option(LUMBA_MOC_OWN_INCLUDES "moc reads only the tree's own headers" ON)

function(lumba_moc_own_includes)
  if(NOT LUMBA_MOC_OWN_INCLUDES)
    return()
  endif()
  get_target_property(moc Qt6::moc LOCATION)
  set(wrapper ${CMAKE_BINARY_DIR}/tools/moc-own-includes)
  file(WRITE ${wrapper}.in [=[#!/usr/bin/env bash
# Made by the build (cmake/MocOwnIncludes.cmake): moc with only the
# include folders below the source and build folders.
args=()
for a in "$@"; do
  case $a in
    -I"@source@"|-I"@source@"/*|-I"@binary@"|-I"@binary@"/*) args+=("$a") ;;
    -I*) ;;
    *) args+=("$a") ;;
  esac
done
exec "@moc@" "${args[@]}"
]=])
  set(source ${CMAKE_SOURCE_DIR})
  set(binary ${CMAKE_BINARY_DIR})
  configure_file(${wrapper}.in ${wrapper} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  lumba_all_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(automoc ${target} AUTOMOC)
    get_target_property(imported ${target} IMPORTED)
    if(automoc AND NOT imported)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
    endif()
  endforeach()
endfunction()

# Every target made in a folder and the folders below it.
function(lumba_all_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    lumba_all_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
