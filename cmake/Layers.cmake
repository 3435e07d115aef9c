# The layers under src/ as src/layers.txt says: each layer's library, what it links and what it
# sees. A layer compiles with one include folder, a view in the build tree holding a link to its
# own folder and to each layer below it (the table's layers and theirs, down to the bottom), so
# an include of a layer above or beside it names no file. Qt's include folders are given only to
# the layers marked "qt" and reach no layer above them (linked PRIVATE, a static library passes on
# only the link). Layers pass on nothing else: tests, benchmarks and fuzzers, which look across
# the layers, link tamblix_whole_tree.
set(TAMBLIX_LAYER_TABLE ${CMAKE_SOURCE_DIR}/src/layers.txt)
set(TAMBLIX_LAYER_VIEWS ${CMAKE_BINARY_DIR}/layer_views)
set(TAMBLIX_LAYER_MARKS qt system)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${TAMBLIX_LAYER_TABLE})

# Reads the table: TAMBLIX_LAYERS in the table's order; for each layer the layers it uses
# (TAMBLIX_LAYER_USES_<layer>) and its marks (TAMBLIX_LAYER_MARKS_<layer>).
file(STRINGS ${TAMBLIX_LAYER_TABLE} _layer_lines)
set(TAMBLIX_LAYERS)
foreach(_line IN LISTS _layer_lines)
  string(REGEX REPLACE "#.*" "" _line "${_line}")
  string(STRIP "${_line}" _line)
  if(_line STREQUAL "")
    continue()
  endif()
  if(NOT _line MATCHES "^([a-z_]+):(.*)$")
    message(FATAL_ERROR "${TAMBLIX_LAYER_TABLE}: expected 'layer: layers it uses', got '${_line}'")
  endif()
  set(_layer ${CMAKE_MATCH_1})
  separate_arguments(_words UNIX_COMMAND "${CMAKE_MATCH_2}")
  list(APPEND TAMBLIX_LAYERS ${_layer})
  set(TAMBLIX_LAYER_USES_${_layer})
  set(TAMBLIX_LAYER_MARKS_${_layer})
  foreach(_word IN LISTS _words)
    if(_word IN_LIST TAMBLIX_LAYER_MARKS)
      list(APPEND TAMBLIX_LAYER_MARKS_${_layer} ${_word})
    else()
      list(APPEND TAMBLIX_LAYER_USES_${_layer} ${_word})
    endif()
  endforeach()
endforeach()

# TAMBLIX_LAYER_BELOW_<layer>: every layer it reaches through the table.
function(_tamblix_layers_below layer path)
  if(layer IN_LIST path)
    message(FATAL_ERROR "${TAMBLIX_LAYER_TABLE}: the layers use each other in a circle: ${path};${layer}")
  endif()
  set(_below)
  foreach(_used IN LISTS TAMBLIX_LAYER_USES_${layer})
    if(NOT _used IN_LIST TAMBLIX_LAYERS)
      message(FATAL_ERROR "${TAMBLIX_LAYER_TABLE}: ${layer} uses '${_used}', which is no layer")
    endif()
    _tamblix_layers_below(${_used} "${path};${layer}")
    list(APPEND _below ${_used} ${TAMBLIX_LAYER_BELOW_${_used}})
  endforeach()
  list(REMOVE_DUPLICATES _below)
  set(TAMBLIX_LAYER_BELOW_${layer} ${_below} PARENT_SCOPE)
endfunction()
foreach(_layer IN LISTS TAMBLIX_LAYERS)
  _tamblix_layers_below(${_layer} "")
endforeach()

# The views: layer_views/<layer>/<name> -> src/<name> for the layer and every layer below it.
file(REMOVE_RECURSE ${TAMBLIX_LAYER_VIEWS})
foreach(_layer IN LISTS TAMBLIX_LAYERS)
  file(MAKE_DIRECTORY ${TAMBLIX_LAYER_VIEWS}/${_layer})
  foreach(_seen IN ITEMS ${_layer} ${TAMBLIX_LAYER_BELOW_${_layer}})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${_seen} ${TAMBLIX_LAYER_VIEWS}/${_layer}/${_seen}
         SYMBOLIC)
  endforeach()
endforeach()

# Gives `target` what `layer` sees: the layer's view, and Qt or the system's libraries where the
# layer is marked for them. The layer's own library and the wrong-way fixtures of the tests use it.
function(tamblix_layer_view target layer)
  if(NOT layer IN_LIST TAMBLIX_LAYERS)
    message(FATAL_ERROR "${layer} is no layer of ${TAMBLIX_LAYER_TABLE}")
  endif()
  target_include_directories(${target} PRIVATE ${TAMBLIX_LAYER_VIEWS}/${layer})
  if("qt" IN_LIST TAMBLIX_LAYER_MARKS_${layer})
    target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
  if("system" IN_LIST TAMBLIX_LAYER_MARKS_${layer})
    target_link_libraries(${target} PRIVATE Threads::Threads ${CMAKE_DL_LIBS})
  endif()
endfunction()

# One layer's static library from every source in its folder (but those matching the optional
# regular expression), linking the layers the table says it uses.
function(tamblix_layer name)
  if(NOT name IN_LIST TAMBLIX_LAYERS)
    message(FATAL_ERROR "src/${name} is a library but no layer of ${TAMBLIX_LAYER_TABLE}")
  endif()
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  if(ARGC GREATER 1)
    list(FILTER _sources EXCLUDE REGEX "${ARGV1}")
  endif()
  if(NOT _sources)
    # A layer whose folder has no source yet still gets its (empty) library.
    set(_sources ${CMAKE_BINARY_DIR}/empty_layer.cpp)
    if(NOT EXISTS ${_sources})
      file(WRITE ${_sources} "// no sources yet\n")
    endif()
  endif()
  add_library(${name} STATIC ${_sources})
  tamblix_layer_view(${name} ${name})
  target_link_libraries(${name} PRIVATE ${TAMBLIX_LAYER_USES_${name}})
  set_property(GLOBAL APPEND PROPERTY TAMBLIX_LAYERS_BUILT ${name})
endfunction()

# After the last layer: every layer of the table has its library.
function(tamblix_layers_complete)
  get_property(_built GLOBAL PROPERTY TAMBLIX_LAYERS_BUILT)
  foreach(_layer IN LISTS TAMBLIX_LAYERS)
    if(NOT _layer IN_LIST _built)
      message(FATAL_ERROR "${TAMBLIX_LAYER_TABLE} names ${_layer}, which has no library")
    endif()
  endforeach()
endfunction()

# Tests, benchmarks and fuzzers look across the layers: the whole of src/ and Qt.
add_library(tamblix_whole_tree INTERFACE)
target_include_directories(tamblix_whole_tree INTERFACE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tamblix_whole_tree INTERFACE Qt6::Core Qt6::Gui Qt6::Widgets)
