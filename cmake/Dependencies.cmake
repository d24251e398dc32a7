find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0 gobject-2.0 gio-2.0)
pkg_check_modules(SIGC REQUIRED IMPORTED_TARGET sigc++-2.0)
pkg_check_modules(GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(GTKMM REQUIRED IMPORTED_TARGET gtkmm-3.0)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(CRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(nlohmann_json 3 REQUIRED)

# MuPDF ships static archives only; its .pc file misses harfbuzz.
pkg_check_modules(MUPDF_STATIC REQUIRED mupdf)
execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} --static --libs mupdf
                OUTPUT_VARIABLE _mupdf_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(_mupdf_libs UNIX_COMMAND "${_mupdf_libs}")
add_library(vv_mupdf INTERFACE)
target_include_directories(vv_mupdf INTERFACE ${MUPDF_STATIC_INCLUDE_DIRS})
target_link_libraries(vv_mupdf INTERFACE ${_mupdf_libs} -lharfbuzz)

if(VELVARINE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # Real pointer and key input for view tests (tests/support/x_input.h).
  pkg_check_modules(XTEST REQUIRED IMPORTED_TARGET x11 xtst)
endif()
