# The libraries that must link with QtCore and QtGui alone, lowest layer
# first: every rules library and every library built whole that links no
# window. tests/estructura links them all whole into one program with nothing
# else (norvi_reglas_sin_widgets), so a rule that calls a widget stops the
# build however its header was named.
set_property(GLOBAL PROPERTY NORVI_SIN_WIDGETS)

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
  get_property(sin_widgets GLOBAL PROPERTY NORVI_SIN_WIDGETS)
  foreach(d IN LISTS A_DEPENDE)
    if(d MATCHES "^Qt6::(Widgets|PrintSupport)$" OR (d MATCHES "^norvi_" AND NOT d IN_LIST sin_widgets))
      return()
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY NORVI_SIN_WIDGETS ${destino})
endfunction()

# norvi_pruebas(<target> DEPENDE <libs...>): one GoogleTest executable from
# every .cpp of the calling folder; each test case becomes a CTest test.
function(norvi_pruebas destino)
  cmake_parse_arguments(A "" "" "DEPENDE" ${ARGN})
  file(GLOB fuentes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${destino} ${fuentes})
  set_target_properties(${destino} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/pruebas)
  target_link_libraries(${destino} PRIVATE ${A_DEPENDE} norvi_soporte_pruebas)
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
  set(control ${CMAKE_CURRENT_BINARY_DIR}/${A_REGLAS}_sin_widgets.cpp)
  file(CONFIGURE OUTPUT ${control} CONTENT
"// Generated: the rules of this folder build without widgets.
#if __has_include(<QWidget>) || __has_include(<QPrinter>) || defined(QT_WIDGETS_LIB) || defined(QT_PRINTSUPPORT_LIB)
#error \"${A_REGLAS} must not link Qt Widgets or Qt PrintSupport: a rule may not reach a window\"
#endif
")
  add_library(${A_REGLAS} STATIC ${de_reglas} ${control})
  target_include_directories(${A_REGLAS} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${A_REGLAS} PUBLIC ${A_REGLAS_DEPENDE})
  set_property(GLOBAL APPEND PROPERTY NORVI_SIN_WIDGETS ${A_REGLAS})
  add_library(${ventanas} STATIC ${de_ventanas})
  target_include_directories(${ventanas} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${ventanas} PUBLIC ${A_REGLAS} ${A_DEPENDE})
endfunction()
