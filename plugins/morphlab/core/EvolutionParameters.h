#ifndef MORPHLAB_EVOLUTIONPARAMETERS_H
#define MORPHLAB_EVOLUTIONPARAMETERS_H

#include <string>

/// EvolutionParameters is the settings record that the local deformation hands
/// to an evolution (0.5, 10, 10, "No Projection", 0.5, 0, ""). The evolution
/// keeps it but its steps read none of it: run length and step constants are fixed.
struct EvolutionParameters
{
  double firstReal = 0.0;
  int firstCount = 0;
  int secondCount = 0;
  std::string projectionMode;
  double secondReal = 0.0;
  int flag = 0;
  std::string note;
};

#endif
