#ifndef MTK_ZEROEDVECTORPROPERTIES_H
#define MTK_ZEROEDVECTORPROPERTIES_H

// OpenMesh's vectors leave their coordinates undefined when default-constructed, and a
// property appends such a vector for every new vertex, face or edge: copying it reads
// undefined values (the compiler warns that they "may be used uninitialized"). These
// specialisations append a zero vector instead, for the vector types the mesh and its
// stored properties use. Included before any mesh kernel is instantiated.

#include <OpenMesh/Core/Geometry/VectorT.hh>
#include <OpenMesh/Core/Utils/Property.hh>

namespace OpenMesh {

template <>
inline void PropertyT<Vec2f>::push_back()
{
  data_.push_back(Vec2f(0, 0));
}

template <>
inline void PropertyT<Vec2d>::push_back()
{
  data_.push_back(Vec2d(0, 0));
}

template <>
inline void PropertyT<Vec3f>::push_back()
{
  data_.push_back(Vec3f(0, 0, 0));
}

template <>
inline void PropertyT<Vec3d>::push_back()
{
  data_.push_back(Vec3d(0, 0, 0));
}

template <>
inline void PropertyT<Vec3uc>::push_back()
{
  data_.push_back(Vec3uc(0, 0, 0));
}

} // namespace OpenMesh

#endif
