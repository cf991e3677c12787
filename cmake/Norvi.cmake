# The libraries that must link with QtCore and QtGui alone, lowest layer
# first: every rules library and every library built whole that links no
# window. tests/estructura links them all whole into one program with nothing
# else (norvi_reglas_sin_widgets), so a rule that calls a widget stops the
# build however its header was named.
set_property(GLOBAL PROPERTY NORVI_SIN_WIDGETS)

# Only src/platform/db talks to the database engine. Every other library of
# src/ finds these headers first where it names the engine's, so an include
# of it, in either form, stops the build there; norvi_db alone is given the
# engine's include folder (src/platform/db/CMakeLists.txt).
set(NORVI_SIN_MOTOR ${CMAKE_BINARY_DIR}/sin_motor)
foreach(h sqlite3.h sqlcipher/sqlite3.h)
  file(CONFIGURE OUTPUT ${NORVI_SIN_MOTOR}/${h} CONTENT
"// Generated: the database engine is src/platform/db's alone.
#error \"only src/platform/db talks to the database engine: use db::Conexion, and db::Error::tipo() for what a failure was\"
")
endforeach()
function(norvi_sin_motor destino)
  target_include_directories(${destino} BEFORE PRIVATE ${NORVI_SIN_MOTOR})
endfunction()

# norvi_biblioteca(<target> DEPENDE <libs...>): a static library from every
# .cpp/.h of the calling folder. It is one of the libraries without widgets
# unless it links Qt Widgets, Qt PrintSupport or a library of the tree that is
# not one of them.
function(norvi_biblioteca destino)
  cmake_parse_arguments(A "" "" "DEPENDE" ${ARGN})
  file(GLOB fuentes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  add_library(${destino} STATIC ${fuentes})
  target_include_directories(${destino} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${destino} PUBLIC ${A_DEPENDE})
  if(NOT destino STREQUAL "norvi_db")
    norvi_sin_motor(${destino})
  endif()
  get_property(sin_widgets GLOBAL PROPERTY NORVI_SIN_WIDGETS)
  foreach(d IN LISTS A_DEPENDE)
    if(d MATCHES "^Qt6::(Widgets|PrintSupport)$" OR (d MATCHES "^norvi_" AND NOT d IN_LIST sin_widgets))
      return()
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY NORVI_SIN_WIDGETS ${destino})
endfunction()

# norvi_sin_widgets(<target>): a generated source that stops the build of
# <target> when Qt Widgets or Qt PrintSupport reaches it.
function(norvi_sin_widgets destino)
  set(control ${CMAKE_CURRENT_BINARY_DIR}/${destino}_sin_widgets.cpp)
  file(CONFIGURE OUTPUT ${control} CONTENT
"// Generated: ${destino} builds without widgets.
#if __has_include(<QWidget>) || __has_include(<QPrinter>) || defined(QT_WIDGETS_LIB) || defined(QT_PRINTSUPPORT_LIB)
#error \"${destino} must not link Qt Widgets or Qt PrintSupport: a rule may not reach a window\"
#endif
")
  target_sources(${destino} PRIVATE ${control})
endfunction()

# norvi_pruebas(<target> [SIN_WIDGETS] DEPENDE <libs...>
#               [REGLAS <files...> REGLAS_DEPENDE <libs...>]): one GoogleTest
# executable from every .cpp of the calling folder; each test case becomes a
# CTest test. It links the tests' support with the window shell
# (norvi_soporte_pruebas), or, SIN_WIDGETS, the support without widgets
# (norvi_soporte_reglas), and then stops the build if a widget reaches it. The
# files named after REGLAS, tests of rules alone, go instead into
# <target>_reglas, built without widgets against REGLAS_DEPENDE.
function(norvi_pruebas destino)
  cmake_parse_arguments(A "SIN_WIDGETS" "" "DEPENDE;REGLAS;REGLAS_DEPENDE" ${ARGN})
  file(GLOB fuentes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(de_reglas)
  foreach(f IN LISTS A_REGLAS)
    list(APPEND de_reglas ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  if(de_reglas)
    list(REMOVE_ITEM fuentes ${de_reglas})
    norvi_ejecutable_pruebas(${destino}_reglas "${de_reglas}" "${A_REGLAS_DEPENDE}" TRUE)
  endif()
  norvi_ejecutable_pruebas(${destino} "${fuentes}" "${A_DEPENDE}" ${A_SIN_WIDGETS})
endfunction()

function(norvi_ejecutable_pruebas destino fuentes depende sin_widgets)
  add_executable(${destino} ${fuentes})
  set_target_properties(${destino} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pruebas)
  if(sin_widgets)
    target_link_libraries(${destino} PRIVATE ${depende} norvi_soporte_reglas norvi_main_sin_widgets)
    norvi_sin_widgets(${destino})
  else()
    target_link_libraries(${destino} PRIVATE ${depende} norvi_soporte_pruebas)
  endif()
  target_compile_definitions(${destino} PRIVATE
    NORVI_DATOS_PRUEBA="${CMAKE_CURRENT_SOURCE_DIR}/datos"
    NORVI_CARPETA_PROGRAMA="${NORVI_PROGRAM_DIR}")
  gtest_discover_tests(${destino} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# norvi_subsistema(<windows target> REGLAS <rules target> VENTANAS <names...>
#                  REGLAS_DEPENDE <libs...> DEPENDE <libs...>): the folder
# built as two static libraries. The window files are those of each listed
# name X: X.h, X.cpp and X_<anything>.cpp (a window split over several
# files), plus .ui forms; they go into the windows target, which links the
# rules. Every other file is a rule and goes into the rules target, which
# must build without Qt Widgets and Qt PrintSupport: a source added to it stops
# the build when either is linked, and norvi_reglas_sin_widgets stops it when a
# rule calls a widget through a header named with its folder
# (<QtWidgets/QMessageBox>). tests/estructura checks that the names listed are
# the window files it finds itself.
function(norvi_subsistema ventanas)
  cmake_parse_arguments(A "" "REGLAS" "VENTANAS;REGLAS_DEPENDE;DEPENDE" ${ARGN})
  file(GLOB fuentes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  set(de_reglas)
  set(de_ventanas)
  foreach(f IN LISTS fuentes)
    get_filename_component(archivo ${f} NAME)
    string(REGEX REPLACE "\\..*$" "" nombre ${archivo})
    string(REGEX REPLACE "_.*$" "" raiz ${nombre})
    if(archivo MATCHES "\\.ui$" OR nombre IN_LIST A_VENTANAS
       OR (archivo MATCHES "\\.cpp$" AND raiz IN_LIST A_VENTANAS))
      list(APPEND de_ventanas ${f})
    else()
      list(APPEND de_reglas ${f})
    endif()
  endforeach()
  add_library(${A_REGLAS} STATIC ${de_reglas})
  norvi_sin_widgets(${A_REGLAS})
  norvi_sin_motor(${A_REGLAS})
  target_include_directories(${A_REGLAS} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${A_REGLAS} PUBLIC ${A_REGLAS_DEPENDE})
  set_property(GLOBAL APPEND PROPERTY NORVI_SIN_WIDGETS ${A_REGLAS})
  add_library(${ventanas} STATIC ${de_ventanas})
  norvi_sin_motor(${ventanas})
  target_include_directories(${ventanas} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${ventanas} PUBLIC ${A_REGLAS} ${A_DEPENDE})
endfunction()
