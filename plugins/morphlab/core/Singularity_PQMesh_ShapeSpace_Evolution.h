#ifndef MORPHLAB_SINGULARITY_PQMESH_SHAPESPACE_EVOLUTION_H
#define MORPHLAB_SINGULARITY_PQMESH_SHAPESPACE_EVOLUTION_H

#include "EvolutionParameters.h"
#include "GraphSeries.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GraphWindowHost;
class PQMeshNeighborhood;

/// Singularity_PQMesh_ShapeSpace_Evolution is the base of the evolutions that
/// turn a neighbourhood into a sequence of samples. A command constructs one,
/// sets it up once, lets it evolve() and destroys it; the neighbourhood and
/// the plug-in stay the plug-in's.
class Singularity_PQMesh_ShapeSpace_Evolution : public QObject
{
public:
  /// The plug-in state that one form of setup() keeps.
  using SettingsBlock = std::array<std::uint32_t, 90>;

  Singularity_PQMesh_ShapeSpace_Evolution();
  ~Singularity_PQMesh_ShapeSpace_Evolution() override;

  /// Keeps \p nb, the plug-in and a copy of \p parameters.
  void setup(PQMeshNeighborhood* nb, const EvolutionParameters& parameters, GraphWindowHost* plugin);
  /// Keeps \p nb, the plug-in and a copy of \p settings.
  void setup(PQMeshNeighborhood* nb, const SettingsBlock& settings, GraphWindowHost* plugin);

  /// Shows \p series in a new plot titled \p name, drawn in (\p r, \p g, \p b),
  /// in a new graph window when \p newWindow is not 0, else as a new tab of the
  /// open one. Without a plug-in nothing is shown.
  void addPlot(const std::vector<GraphSeries::Point>& series, const QString& name, double r, double g, double b,
               int newWindow);

  /// Adds the neighbourhood's samples; nothing without a neighbourhood.
  virtual void evolve() = 0;

  PQMeshNeighborhood* neighborhood = nullptr;  ///< not owned
  SettingsBlock settingsBlock{};
  GraphWindowHost* plugin = nullptr;  ///< not owned
  std::unique_ptr<EvolutionParameters> parameters;
};

#endif
