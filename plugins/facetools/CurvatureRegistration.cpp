#include "CurvatureRegistration.h"

#include "mtk/Curvature.h"

#include <OpenMesh/Core/Utils/PropertyCreator.hh>

// Registers at load time of the library that holds this file; calling the function
// below pulls the file into every program that reads meshes.
OM_REGISTER_PROPERTY_TYPE(Orvanta::mtk::Curvature)

bool registerCurvaturePropertyType()
{
  return true;
}
