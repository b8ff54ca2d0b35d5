#ifndef MORPHLAB_SINGULARITY_PQMESH_SHAPESPACE_PLANARITYALTERCONSTRAINEDFAIRNESS_LSHAPE_EVOLUTION_H
#define MORPHLAB_SINGULARITY_PQMESH_SHAPESPACE_PLANARITYALTERCONSTRAINEDFAIRNESS_LSHAPE_EVOLUTION_H

#include "ConstrainedShapeSpaceEvolution.h"
#include "Singularity_PQMesh_ShapeSpace_Evolution.h"

#include <string>

/// The evolution of the exploration commands: ten constrained Newton steps of
/// ConstrainedShapeSpaceEvolution, which also gives it buildPlanarityRows()
/// and constrainedStep().
class Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution
    : public Singularity_PQMesh_ShapeSpace_Evolution,
      public ConstrainedShapeSpaceEvolution
{
  Q_OBJECT

public:
  ~Singularity_PQMesh_ShapeSpace_PlanarityAlterConstrainedFairness_LShape_Evolution() override;

  /// What the last evolve() tells the user (the lines it logged): why it
  /// stopped before its tenth sample, that nothing is dragged, or both; empty
  /// when neither.
  const std::string& warning() const { return warning_; }

public slots:
  /// Replaces the neighbourhood's samples by the ten steps, or by those
  /// before the first step that is not taken.
  void evolve() override;

private:
  std::string warning_;
};

#endif
