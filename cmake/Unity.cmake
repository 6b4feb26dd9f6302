# Batched compiles. Most of a unit's compile time goes to the Qt and
# standard headers it parses and to the inline and template code they
# bring, which every unit of a library compiles again; a library therefore
# compiles its .cpp files in batches, each batch one unit that includes
# LUMBA_UNITY_BATCH of them (thirty-two by default), which costs far less
# than its files alone: each doubling of the batch (eight, sixteen,
# thirty-two) cut the libraries' compile time by a quarter or more. Names in an anonymous
# namespace must so be unique within the library: a clash shows as a
# redefinition, and is mended by naming the thing for what it is (or by
# folding the repeats into one shared helper).
#
# The batch files include the sources by their folder-qualified name
# ("dispatch/ui/X.cpp", the source root being on every include path), so
# that they read the same in every clone and the compiler cache's hits
# carry from one folder to another; CMake's own unity build writes
# absolute paths. The sources stay in the target (header-only), so that
# moc and uic find what they include. -DLUMBA_UNITY_BATCH=1 compiles every
# file alone (a check that each includes what it uses).
#
# A source with the property LUMBA_UNITY_ALONE stays a unit of its own: a
# file that calls into a large library the rest of its library does not
# need (a serial device's, say) then stays an object of its own, which a
# program that links the library without calling the file leaves out, and
# with it the large library and what that loads when the program starts.
set(LUMBA_UNITY_BATCH 32 CACHE STRING "Source files compiled as one unit in the libraries (1: each alone)")

function(lumba_unity target)
  if(LUMBA_UNITY_BATCH LESS 2)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(units "")
  foreach(source ${sources})
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "^${CMAKE_BINARY_DIR}/")
      if(NOT IS_ABSOLUTE ${source})
        set(source ${dir}/${source})
      endif()
      get_source_file_property(alone ${source} TARGET_DIRECTORY ${target} LUMBA_UNITY_ALONE)
      if(NOT alone)
        list(APPEND units ${source})
      endif()
    endif()
  endforeach()
  list(LENGTH units count)
  if(count LESS 2)
    return()
  endif()
  list(SORT units)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(batch 0)
  set(inBatch 0)
  set(text "")
  set(batches "")
  foreach(source ${units})
    file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
    string(APPEND text "#include \"${name}\"\n")
    math(EXPR inBatch "${inBatch} + 1")
    if(inBatch EQUAL LUMBA_UNITY_BATCH)
      lumba_unity_write(${out}/batch_${batch}.cpp "${text}")
      list(APPEND batches ${out}/batch_${batch}.cpp)
      math(EXPR batch "${batch} + 1")
      set(inBatch 0)
      set(text "")
    endif()
  endforeach()
  if(inBatch GREATER 0)
    lumba_unity_write(${out}/batch_${batch}.cpp "${text}")
    list(APPEND batches ${out}/batch_${batch}.cpp)
  endif()
  # Batch files left from a larger library are removed, so that a later
  # glob of the folder never finds them.
  file(GLOB stale ${out}/batch_*.cpp)
  list(REMOVE_ITEM stale ${batches})
  if(stale)
    file(REMOVE ${stale})
  endif()
  set_source_files_properties(${units} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  set_source_files_properties(${batches} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${batches})
endfunction()

# Writes a batch file only when its text changes, so that an unchanged
# batch is not compiled again after a configure.
function(lumba_unity_write path text)
  set(text "// Made by the build (cmake/Unity.cmake): one compile for these sources.\n${text}")
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()
