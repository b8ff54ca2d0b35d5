# Third-party packages, all from Debian (scripts/setup installs them).

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets OpenGL Test)
find_package(OpenGL REQUIRED)
find_package(Coin REQUIRED)
find_package(OpenMesh REQUIRED)
set(BLA_VENDOR OpenBLAS)
find_package(LAPACK REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
# Eigen: the sparse LU of the exploration's constrained Newton steps (header-only).
find_package(Eigen3 3.3 REQUIRED NO_MODULE)

# OpenMesh's exported targets carry no include directory of their own.
foreach(t OpenMeshCore OpenMeshTools)
  set_target_properties(${t} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES /usr/include)
endforeach()
target_compile_definitions(OpenMeshCore INTERFACE _USE_MATH_DEFINES)

# ANN: kd-trees.
find_library(ANN_LIBRARY NAMES ann REQUIRED)
find_path(ANN_INCLUDE_DIR ANN/ANN.h REQUIRED)
add_library(zov::ann UNKNOWN IMPORTED)
set_target_properties(zov::ann PROPERTIES IMPORTED_LOCATION ${ANN_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${ANN_INCLUDE_DIR})

# SISL: a static archive only; whoever links it into a shared object provides s6err.
find_library(SISL_LIBRARY NAMES libsisl.a sisl REQUIRED)
find_path(SISL_INCLUDE_DIR sisl.h REQUIRED)
add_library(zov::sisl STATIC IMPORTED)
set_target_properties(zov::sisl PROPERTIES IMPORTED_LOCATION ${SISL_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${SISL_INCLUDE_DIR})

# Wild Magic 5: exact point-triangle and point-segment distances.
find_library(WM5_MATHEMATICS_LIBRARY NAMES Wm5Mathematics REQUIRED)
find_library(WM5_CORE_LIBRARY NAMES Wm5Core REQUIRED)
find_path(WM5_INCLUDE_DIR Wm5DistPoint3Triangle3.h PATH_SUFFIXES libwildmagic REQUIRED)
add_library(zov::wm5 INTERFACE IMPORTED)
set_target_properties(zov::wm5 PROPERTIES
  INTERFACE_LINK_LIBRARIES "${WM5_MATHEMATICS_LIBRARY};${WM5_CORE_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES ${WM5_INCLUDE_DIR})
