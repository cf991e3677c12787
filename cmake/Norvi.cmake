# norvi_biblioteca(<target> DEPENDE <libs...>): a static library from every
# .cpp/.h of the calling folder.
function(norvi_biblioteca destino)
  cmake_parse_arguments(A "" "" "DEPENDE" ${ARGN})
  file(GLOB fuentes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
  add_library(${destino} STATIC ${fuentes})
  target_include_directories(${destino} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${destino} PUBLIC ${A_DEPENDE})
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
