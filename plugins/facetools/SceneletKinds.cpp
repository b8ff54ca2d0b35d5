#include "SceneletKinds.h"

#include "Scenelet.h"

#include <Inventor/SoType.h>

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace {

const char* const pointCloudClass = "Dotswarm";

// Whether the object's own C++ class is called `name`; a dynamic_cast would need the
// class's type information at load time, that is, a link to its library.
bool hasClassName(const Scenelet& object, const char* name)
{
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
  const bool same = status == 0 && demangled && std::strcmp(demangled, name) == 0;
  std::free(demangled);
  return same;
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
