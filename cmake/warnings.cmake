# The warnings of every target of this project. They are errors only with
# ROMW_WERROR=ON (scripts/test and CI turn it on): a user's plain build with
# another compiler version must not fail on a warning that version adds.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
                    -Wformat=2)
if(ROMW_WERROR)
  add_compile_options(-Werror)
endif()
# GCC 12 at -O3 reports overlaps inside std::string's own copies for plain
# assignments of short literals (-Wrestrict; GCC bug 105329). The warning
# says nothing about this project's code there, so GCC 12 builds go without it.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
