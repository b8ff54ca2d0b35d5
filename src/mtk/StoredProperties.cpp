/*
 * Builds a bit table that maps each (property name, entity) pair to a bit of a 64-bit mask, and
 * uses it in both directions. storedPropertyMask sets the bit of every entry whose property exists
 * on the mesh and is persistent. requestStoredProperties creates every entry whose bit is set and
 * marks it persistent. Properties are found by name alone through OpenMesh's per-entity lookups,
 * and are created with the C++ type that the entry's kind selects.
 */
#include "mtk/StoredProperties.h"

#include "mtk/PropertyNames.h"

#include <OpenMesh/Core/Utils/BaseProperty.hh>

namespace Orvanta {
namespace mtk {

namespace {

using E = MeshEntity;
using K = StoredValueKind;
namespace N = PropertyName;

// Entries come out row by row, and within a row in the order the entities are listed, so bits rise
// within a row.
std::vector<StoredPropertyEntry> makeTable()
{
  std::vector<StoredPropertyEntry> t;
  // Rows that give consecutive bits to the entities V, E, H, F[, M].
  auto row = [&t](int firstBit, const char* name, std::initializer_list<MeshEntity> entities, StoredValueKind kind) {
    // For example, row(17, Form, {Vertex, Edge, Halfedge, Face}) gives Form the bits 17, 18, 19
    // and 20.
    int bit = firstBit;
    for (MeshEntity e : entities)
      t.push_back({bit++, name, e, kind});
  };
  row(0, N::Flag, {E::Vertex, E::Edge, E::Halfedge, E::Face, E::Mesh}, K::UInt);
  row(5, N::Color, {E::Vertex, E::Edge, E::Halfedge, E::Face, E::Mesh}, K::UInt);
  row(10, N::ColorIndex, {E::Vertex, E::Edge, E::Halfedge, E::Face, E::Mesh}, K::UChar);
  // Curvature exists only for vertex and face, so it takes bits 15 and 16, and the Form row starts
  // at 17.
  row(15, N::Curvature, {E::Vertex, E::Face}, K::Curvature);
  row(17, N::Form, {E::Vertex, E::Edge, E::Halfedge, E::Face}, K::Vec2d);
  row(21, N::Vector, {E::Vertex, E::Edge, E::Halfedge, E::Face, E::Mesh}, K::Vec3d);
  // The vertex, edge and halfedge "Name" share bits 22-24 with "Vector"; the face has 29.
  row(22, N::Name, {E::Vertex, E::Edge, E::Halfedge}, K::String);
  row(29, N::Name, {E::Face}, K::String);
  // VectorNormal takes bits 30 to 33; no entry uses bits 34 to 37, and ScalarDouble starts at 38.
  row(30, N::VectorNormal, {E::Vertex, E::Edge, E::Halfedge, E::Face}, K::Vec3d);
  row(38, N::ScalarDouble, {E::Vertex, E::Edge, E::Halfedge, E::Face}, K::Double);
  row(42, N::ScalarInt, {E::Vertex, E::Edge, E::Halfedge, E::Face}, K::Int);
  row(46, N::ScalarUint, {E::Vertex, E::Edge, E::Halfedge, E::Face}, K::UInt);
  // Matching and ComponentJump exist only on halfedges, so each takes a single bit.
  row(50, N::Matching, {E::Halfedge}, K::Char);
  row(51, N::ComponentJump, {E::Halfedge}, K::Char);
  row(52, N::PlanarityWeight, {E::Vertex, E::Face}, K::Double);
  row(54, N::Vector2, {E::Face}, K::Vec3d);
  row(55, N::VertexHandle, {E::Vertex}, K::VertexHandle);
  // The three face cylinder properties share bit 56: a mask with bit 56 set requests all three,
  // and any one of them being persistent sets the bit.
  row(56, N::CylinderRadius, {E::Face}, K::Double);
  row(56, N::CylinderAxis, {E::Face}, K::Vec3d);
  row(56, N::CylinderPointOnAxis, {E::Face}, K::Vec3d);
  return t;
}

// Creates a property of type T on the given entity under `name`. The handle is local and is
// dropped, so later access goes by name through findProperty.
template <typename T>
void addProperty(GeMeshTemplate& mesh, const char* name, MeshEntity entity)
{
  switch (entity)
  {
  case E::Vertex: { OpenMesh::VPropHandleT<T> h; mesh.add_property(h, name); break; }
  case E::Edge: { OpenMesh::EPropHandleT<T> h; mesh.add_property(h, name); break; }
  case E::Halfedge: { OpenMesh::HPropHandleT<T> h; mesh.add_property(h, name); break; }
  case E::Face: { OpenMesh::FPropHandleT<T> h; mesh.add_property(h, name); break; }
  case E::Mesh: { OpenMesh::MPropHandleT<T> h; mesh.add_property(h, name); break; }
  }
}

void addProperty(GeMeshTemplate& mesh, const StoredPropertyEntry& e)
{
  switch (e.kind)
  {
  case K::UInt: addProperty<unsigned int>(mesh, e.name, e.entity); break;
  case K::UChar: addProperty<unsigned char>(mesh, e.name, e.entity); break;
  case K::Curvature: addProperty<CurvatureValue>(mesh, e.name, e.entity); break;
  case K::Vec2d: addProperty<FormValue>(mesh, e.name, e.entity); break;
  case K::Vec3d: addProperty<VectorValue>(mesh, e.name, e.entity); break;
  case K::String: addProperty<std::string>(mesh, e.name, e.entity); break;
  case K::Double: addProperty<double>(mesh, e.name, e.entity); break;
  case K::Int: addProperty<int>(mesh, e.name, e.entity); break;
  case K::Char: addProperty<char>(mesh, e.name, e.entity); break;
  case K::VertexHandle: addProperty<OpenMesh::VertexHandle>(mesh, e.name, e.entity); break;
  }
}

// An absent property (null) counts as not persistent, so the mask skips it.
bool isPersistent(const OpenMesh::BaseProperty* p)
{
  return p != nullptr && p->persistent();
}

} // namespace

const std::vector<StoredPropertyEntry>& storedPropertyTable()
{
  // Built on the first call and shared by every later call.
  static const std::vector<StoredPropertyEntry> table = makeTable();
  return table;
}

const OpenMesh::BaseProperty* findProperty(const GeMeshTemplate& mesh, const char* name, MeshEntity entity)
{
  switch (entity)
  {
  case E::Vertex: return mesh._get_vprop(name);
  case E::Edge: return mesh._get_eprop(name);
  case E::Halfedge: return mesh._get_hprop(name);
  case E::Face: return mesh._get_fprop(name);
  case E::Mesh: return mesh._get_mprop(name);
  }
  return nullptr;
}

OpenMesh::BaseProperty* findProperty(GeMeshTemplate& mesh, const char* name, MeshEntity entity)
{
  // Reuses the const lookup; casting the result back is allowed because the mesh passed in is
  // non-const.
  return const_cast<OpenMesh::BaseProperty*>(findProperty(static_cast<const GeMeshTemplate&>(mesh), name, entity));
}

std::uint64_t storedPropertyMask(const GeMeshTemplate& mesh)
{
  std::uint64_t mask = 0;
  // Where several entries share a bit, one persistent property among them is enough to set it.
  for (const StoredPropertyEntry& e : storedPropertyTable())
    if (isPersistent(findProperty(mesh, e.name, e.entity)))
      mask |= std::uint64_t(1) << e.bit;
  return mask;
}

void updateStoredPropertyDescription(GeMeshTemplate& mesh)
{
  OpenMesh::MPropHandleT<StoredPropValue> storedProp;
  if (!mesh.get_property_handle(storedProp, N::StoredProp))
    mesh.add_property(storedProp, N::StoredProp);
  // Marked persistent so that the mask is written with the file. STOREDPROP is not in the table,
  // so it adds no bit of its own.
  mesh.mproperty(storedProp).set_persistent(true);
  mesh.property(storedProp) = 0;
  mesh.property(storedProp) = storedPropertyMask(mesh);

  // Only an existing "Number_of_Components" is marked; none is created.
  if (OpenMesh::BaseProperty* components = findProperty(mesh, N::NumberOfComponents, E::Mesh))
    components->set_persistent(true);

  OpenMesh::MPropHandleT<NrNamesValue> nrNames;
  if (!mesh.get_property_handle(nrNames, N::NrNames))
    mesh.add_property(nrNames, N::NrNames);
  mesh.mproperty(nrNames).set_persistent(true);
  OpenMesh::MPropHandleT<NamesValue> names;
  // The count is taken only when "Names" is persistent and a handle of the NamesValue type
  // resolves; a persistent "Names" holding 3 strings gives 3.
  if (isPersistent(findProperty(mesh, N::Names, E::Mesh)) && mesh.get_property_handle(names, N::Names))
    mesh.property(nrNames) = static_cast<NrNamesValue>(mesh.property(names).size());
  else
    mesh.property(nrNames) = 0;
}

void requestStoredProperty(GeMeshTemplate& mesh, const StoredPropertyEntry& entry)
{
  // An existing property of that name is kept even if its type differs from the table's.
  if (!findProperty(mesh, entry.name, entry.entity))
    addProperty(mesh, entry);
  // Looked up again because addProperty keeps no handle; after the add, the property is found
  // under the same name.
  findProperty(mesh, entry.name, entry.entity)->set_persistent(true);
}

void requestStoredProperties(GeMeshTemplate& mesh, std::uint64_t mask)
{
  for (const StoredPropertyEntry& e : storedPropertyTable())
    if (mask & (std::uint64_t(1) << e.bit))
      requestStoredProperty(mesh, e);
}

} // namespace mtk
} // namespace Orvanta
