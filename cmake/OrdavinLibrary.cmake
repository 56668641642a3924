# ordavin_library(<name> DEPS <targets...>)
# One static library per source folder; all .cpp/.h/.ui/.qrc files of the folder (recursively,
# except main.cpp) belong to it. An empty folder becomes an interface library.
#
# Headers are included by their path below src/ ("database/TDM.h"), and a library sees only its
# own folder and those of the libraries it depends on: its include root in the build tree holds
# one link, named after its folder, to that folder (build/include/database/database -> src/database),
# and the root is passed on to whatever links the library. An include of a folder the library
# does not depend on fails the build.
function(ordavin_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${CMAKE_BINARY_DIR}/include/${name})
  get_filename_component(linkParent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${linkParent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  set(has_cpp FALSE)
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_include_directories(${name} PUBLIC ${root})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_include_directories(${name} INTERFACE ${root})
  endif()
endfunction()

# ordavin_test(<name> DEPS <targets...>): one GoogleTest executable from the folder's .cpp files,
# run by CTest headless (offscreen Qt) with the shipped folder known to the tests.
function(ordavin_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} testsupport GTest::gtest GTest::gmock)
  add_test(NAME ${name} COMMAND ${name})
  add_dependencies(test_programs ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORDAVIN_SHIPPED_DIR=${ORDAVIN_SHIPPED_DIR};ORDAVIN_BUILD_DIR=${CMAKE_BINARY_DIR}"
    TIMEOUT 900)
endfunction()
