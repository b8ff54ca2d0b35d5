#include "SceneletKinds.h"

#include "Dotswarm.h"
#include "Scenelet.h"

#include <Inventor/SoType.h>

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {

const char* const pointCloudClass = "Dotswarm";

bool isNamed(const std::type_info& type, const char* name)
{
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  const bool same = status == 0 && demangled && std::strcmp(demangled, name) == 0;
  std::free(demangled);
  return same;
}

// Whether the object's own C++ class is called `name`; a dynamic_cast would need the
// class's type information at load time, that is, a link to its library.
bool hasClassName(const Scenelet& object, const char* name)
{
  return isNamed(typeid(object), name);
}

// Whether the object's class or one of its single-inheritance bases is called `name`.
bool derivesFromClassNamed(const Scenelet& object, const char* name)
{
  for (const std::type_info* type = &typeid(object); type;) {
    if (isNamed(*type, name))
      return true;
    const auto* single = dynamic_cast<const abi::__si_class_type_info*>(type);
    type = single ? single->__base_type : nullptr;
  }
  return false;
}

} // namespace

bool isDotswarm(const Scenelet* object)
{
  if (!object)
    return false;
  const SoType registered = SoType::fromName(pointCloudClass);
  if (registered != SoType::badType() && object->getTypeId().isDerivedFrom(registered))
    return true;
  return hasClassName(*object, pointCloudClass);
}

std::vector<Ge3D>* pointCloudPoints(Scenelet* object)
{
  // Only the C++ class makes the cast safe; a Coin type name alone could be anyone's.
  if (!object || !derivesFromClassNamed(*object, pointCloudClass))
    return nullptr;
  return static_cast<Dotswarm*>(object)->pointCloud;
}
