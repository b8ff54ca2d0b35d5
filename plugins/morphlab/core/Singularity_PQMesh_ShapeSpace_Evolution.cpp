/*
 * Stores what an evolution works from: either setup() keeps the neighbourhood and host pointers
 * without owning them and copies its own input (the parameters into an owned object, or the
 * settings array by value), leaving the other input as it was. addPlot() passes a series to the
 * host, turning the integer flag into a bool.
 */
#include "Singularity_PQMesh_ShapeSpace_Evolution.h"

#include "GraphWindowHost.h"

Singularity_PQMesh_ShapeSpace_Evolution::Singularity_PQMesh_ShapeSpace_Evolution() : QObject(nullptr) {}

Singularity_PQMesh_ShapeSpace_Evolution::~Singularity_PQMesh_ShapeSpace_Evolution() = default;

void Singularity_PQMesh_ShapeSpace_Evolution::setup(PQMeshNeighborhood* nb, const EvolutionParameters& given,
                                                    GraphWindowHost* host)
{
  neighborhood = nb;
  // Any parameters kept by an earlier setup() are freed here.
  parameters = std::make_unique<EvolutionParameters>(given);
  plugin = host;
}

void Singularity_PQMesh_ShapeSpace_Evolution::setup(PQMeshNeighborhood* nb, const SettingsBlock& settings,
                                                    GraphWindowHost* host)
{
  neighborhood = nb;
  settingsBlock = settings;
  plugin = host;
}

void Singularity_PQMesh_ShapeSpace_Evolution::addPlot(const std::vector<GraphSeries::Point>& series,
                                                      const QString& name, double r, double g, double b,
                                                      int newWindow)
{
  if (!plugin)
    return;
  plugin->plotSeries(series, name, r, g, b, newWindow != 0);
}
