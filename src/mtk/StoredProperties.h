#ifndef MTK_STOREDPROPERTIES_H
#define MTK_STOREDPROPERTIES_H

// The stored-property description of mesh files. An OpenMesh reader fills only
// properties that already exist on the mesh, so before every save the mesh property
// "STOREDPROP" records, one bit per (name, entity), which persistent custom properties
// the file holds; "Nr Names" records how many strings "Names" holds. A reader takes the
// mask after a first read, adds the properties it names and reads again.
//
// The bit table lives only here; writer and reader both go through it.

#include "mtk/GeMeshTemplate.h"

#include <cstdint>
#include <vector>

namespace OpenMesh {
class BaseProperty;
}

namespace Orvanta {
namespace mtk {

enum class MeshEntity { Vertex, Edge, Halfedge, Face, Mesh };

/// The value type a stored property is created with (see PropertyNames.h).
enum class StoredValueKind { UInt, UChar, Curvature, Vec2d, Vec3d, String, Double, Int, Char, VertexHandle };

/// One (property name, entity) of the mask. Bits 22 to 24 and 56 each have several
/// entries: one bit stands for every property listed with it.
struct StoredPropertyEntry
{
  int bit;
  const char* name;
  MeshEntity entity;
  StoredValueKind kind;
};

/// Every entry of the mask, in the order of the bit table.
const std::vector<StoredPropertyEntry>& storedPropertyTable();

/// The property of that name on that entity, found by name alone; null when absent.
OpenMesh::BaseProperty* findProperty(GeMeshTemplate& mesh, const char* name, MeshEntity entity);
const OpenMesh::BaseProperty* findProperty(const GeMeshTemplate& mesh, const char* name, MeshEntity entity);

/// The mask of the persistent custom properties the mesh holds now.
std::uint64_t storedPropertyMask(const GeMeshTemplate& mesh);

/// Writes the description before a save: "STOREDPROP" gets a fresh mask (stale bits
/// cleared), "Number_of_Components" is marked persistent when present, and "Nr Names"
/// gets the size of a persistent "Names" (else 0). All three are persistent afterwards.
void updateStoredPropertyDescription(GeMeshTemplate& mesh);

/// Reader side: adds the entry's property with its table type when no property of that
/// name exists on that entity (an existing one is kept whatever its type) and marks it
/// persistent.
void requestStoredProperty(GeMeshTemplate& mesh, const StoredPropertyEntry& entry);

/// requestStoredProperty for every entry whose bit is set in `mask`.
void requestStoredProperties(GeMeshTemplate& mesh, std::uint64_t mask);

} // namespace mtk
} // namespace Orvanta

#endif
