#ifndef MTK_PROPERTYNAMES_H
#define MTK_PROPERTYNAMES_H

// The named custom properties that the subsystems attach to meshes. The kernel finds a
// property by name alone and does not check its value type, so every user of a name
// must use the value type given here.

#include "mtk/Curvature.h"

#include <OpenMesh/Core/Geometry/VectorT.hh>
#include <OpenMesh/Core/Mesh/Handles.hh>

#include <cstdint>
#include <string>
#include <vector>

namespace Orvanta {
namespace mtk {

namespace PropertyName {
inline constexpr char Flag[] = "Flag";                     ///< V, E, H, F, M
inline constexpr char Color[] = "Color";                   ///< V, E, H, F, M
inline constexpr char ColorIndex[] = "ColorIndex";         ///< V, E, H, F, M
inline constexpr char Curvature[] = "Curvature";           ///< V, F
inline constexpr char Form[] = "Form";                     ///< V, E, H, F
inline constexpr char Vector[] = "Vector";                 ///< V, E, H, F, M
inline constexpr char Vector2[] = "Vector_2";              ///< F
inline constexpr char Name[] = "Name";                     ///< V, E, H, F, M
inline constexpr char VectorNormal[] = "Vector_Normal";    ///< V, E, H, F
inline constexpr char ScalarDouble[] = "SCALAR_DOUBLE";    ///< V, E, H, F
inline constexpr char ScalarInt[] = "SCALAR_INT";          ///< V, E, H, F
inline constexpr char ScalarUint[] = "SCALAR_UINT";        ///< V, E, H, F
inline constexpr char PlanarityWeight[] = "PLANARITY_WEIGHT"; ///< V, F
inline constexpr char Matching[] = "Matching";             ///< H
inline constexpr char ComponentJump[] = "ComponentJump";   ///< H
inline constexpr char VertexHandle[] = "VertexHandle";     ///< V
inline constexpr char CylinderRadius[] = "Cylinder_Radius";             ///< F
inline constexpr char CylinderAxis[] = "Cylinder_Axis";                 ///< F
inline constexpr char CylinderPointOnAxis[] = "Cylinder_Point_On_Axis"; ///< F
inline constexpr char StoredProp[] = "STOREDPROP";         ///< M
inline constexpr char NrNames[] = "Nr Names";              ///< M
inline constexpr char Names[] = "Names";                   ///< M
inline constexpr char NumberOfComponents[] = "Number_of_Components"; ///< M, any type
inline constexpr char Texture[] = "Texture";               ///< M, never stored
} // namespace PropertyName

/// Value types of the named properties.
typedef unsigned int FlagValue;
typedef unsigned int ColorValue; ///< packed RGB, see PackedColor.h
typedef unsigned char ColorIndexValue;
typedef Orvanta::mtk::Curvature CurvatureValue;
typedef OpenMesh::VectorT<double, 2> FormValue;
typedef OpenMesh::VectorT<double, 3> VectorValue; ///< "Vector", "Vector_2", "Vector_Normal", cylinder axis and point
typedef std::string NameValue;
typedef double ScalarDoubleValue;
typedef int ScalarIntValue;
typedef unsigned int ScalarUintValue;
typedef double PlanarityWeightValue;
typedef char MatchingValue;
typedef char ComponentJumpValue;
typedef OpenMesh::VertexHandle VertexHandleValue;
typedef double CylinderRadiusValue;
typedef std::uint64_t StoredPropValue;
typedef unsigned int NrNamesValue;
typedef std::vector<std::string> NamesValue;

} // namespace mtk
} // namespace Orvanta

#endif
